#include "RegisterComponents.h"

#include "Game/BuoyancyFIeld.h"
#include "Game/Drag.h"
#include "Game/ForceField.h"
#include "Game/GameManager.h"
#include "Game/LevelController.h"
#include "Game/LevelTableReadout.h"
#include "Game/PickAbleIngredient.h"
#include "Game/PickUpAbleManager.h"
#include "Game/PickUpCounter.h"
#include "Game/Pool.h"
#include "Game/ResultCameraFrame.h"
#include "Game/SDKInit.h"
#include "Game/SoundManager.h"
#include "Game/Toraue.h"
#include "Game/Window_Gameplay.h"
#include "Game/Window_Menu.h"
#include "Game/Window_Result.h"
#include "MeshAnimator/MeshAnimation.h"
#include "MeshAnimator/MeshAnimationFile.h"
#include "MeshAnimator/MeshAnimator.h"
#include "Runtime/CharacterSystem/Character.h"
#include "Runtime/CharacterSystem/CharacterAnimatorController.h"
#include "Runtime/CharacterSystem/CharacterInput.h"
#include "Runtime/CharacterSystem/CharacterTrigger.h"
#include "Runtime/CharacterSystem/HitPause.h"
#include "Runtime/CutableSystem/BossAnimatorController.h"
#include "Runtime/CutableSystem/CutableBase.h"
#include "Runtime/CutableSystem/CutableBoss.h"
#include "Runtime/CutableSystem/CutableCharacter.h"
#include "Runtime/CutableSystem/Knife.h"
#include "Runtime/CutableSystem/StaticCutable.h"
#include "Runtime/IntefaceSystem/CentredWithBadge.h"
#include "Runtime/IntefaceSystem/CoinCountUp.h"
#include "Runtime/IntefaceSystem/DragLabelController.h"
#include "Runtime/IntefaceSystem/FuryCallout.h"
#include "Runtime/IntefaceSystem/HiddenWhileWindowShows.h"
#include "Runtime/IntefaceSystem/LevelProgressController.h"
#include "Runtime/IntefaceSystem/QtePointsPopup.h"
#include "Runtime/IntefaceSystem/QuickTimeEventController.h"
#include "Runtime/IntefaceSystem/ScoreController.h"
#include "Runtime/IntefaceSystem/TotalMoneyLabel.h"
#include "Runtime/IntefaceSystem/WindowFade.h"
#include "Runtime/LevelSystem/Level.h"
#include "Runtime/MeshUtility/VertexStreamsRecolorable.h"
#include "Runtime/PlayableSystem/CartControlTrack.h"
#include "Showcase/FeedbackShowcase.h"
#include "Showcase/ShowcaseCell.h"
#include "Tarn/Analytics/AdsEvents.h"
#include "Tarn/Analytics/AdsSettings.h"
#include "Tarn/Analytics/AdsStatusPanel.h"
#include "Tarn/Analytics/LvlEvents.h"
#include "Tarn/Animations/AnimationSettingsObject.h"
#include "Tarn/Animations/TweenAppendSequence.h"
#include "Tarn/CameraSystem/CameraManager.h"
#include "Tarn/Core/Levels/LevelsData.h"
#include "Tarn/InputSystem/BackgroundController.h"
#include "Tarn/InputSystem/InputManager.h"
#include "Tarn/InputSystem/PointerEventTrigger.h"
#include "Tarn/Vibrator/Vibrator.h"
#include "Tarn/Vibrator/VibratorController.h"
#include "Tarn/Visual/Cameras/CameraUnit.h"
#include "Tarn/Visual/Cameras/CamerasManager.h"
#include "Tarn/Visual/PlacingConfetti.h"
#include "Tarn/Visual/VFX.h"
#include "Tarn/Visual/VFXController.h"
#include "Tarn/WindowsManager/WindowManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/io/AssetCatalogue.h"

void RegisterGameTypes() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<GameManager>("GameManager");
    ComponentRegistry::Register<LevelController>("LevelController");
    ComponentRegistry::Register<Window_Menu>("Window_Menu");
    ComponentRegistry::Register<Window_Gameplay>("Window_Gameplay");
    ComponentRegistry::Register<Window_Result>("Window_Result");
    ComponentRegistry::Register<Bladeway::Runtime::LevelSystem::Level>("Level");
    ComponentRegistry::Register<Tarn::Analytics::LvlEvents>("LvlEvents");
    ComponentRegistry::Register<Tarn::CameraSystem::CameraManager>("CameraManager");
    ComponentRegistry::Register<Tarn::InputSystem::InputManager>("InputManager");
    ComponentRegistry::Register<Tarn::InputSystem::PointerEventTrigger>("PointerEventTrigger");
    ComponentRegistry::Register<Tarn::InputSystem::BackgroundController>("BackgroundController");
    ComponentRegistry::Register<Tarn::Visual::Cameras::CameraUnit>("CameraUnit");
    ComponentRegistry::Register<Tarn::Visual::Cameras::CamerasManager>("CamerasManager");
    ComponentRegistry::Register<Tarn::WindowsManager::WindowManager>("WindowManager");
    ComponentRegistry::Register<Tarn::Vibrator::Vibrator>("Vibrator");
    ComponentRegistry::Register<Bladeway::Runtime::CharacterSystem::Character>("Character");
    ComponentRegistry::Register<Bladeway::Runtime::CharacterSystem::CharacterInput>("CharacterInput");
    ComponentRegistry::Register<Bladeway::Runtime::CharacterSystem::CharacterAnimatorController>(
        "CharacterAnimatorController");
    ComponentRegistry::Register<Bladeway::Runtime::CharacterSystem::CharacterTrigger>("CharacterTrigger");
    ComponentRegistry::Register<Bladeway::Runtime::CharacterSystem::HitPause>("HitPause");
    ComponentRegistry::Register<Bladeway::Runtime::CutableSystem::StaticCutable>("StaticCutable");
    ComponentRegistry::Register<Bladeway::Runtime::MeshUtility::VertexStreamsRecolorable>("VertexStreamsRecolorable");
    ComponentRegistry::Register<Bladeway::Runtime::IntefaceSystem::DragLabelController>("DragLabelController");
    ComponentRegistry::Register<Bladeway::Runtime::IntefaceSystem::LevelProgressController>("LevelProgressController");
    ComponentRegistry::Register<Bladeway::Runtime::IntefaceSystem::QuickTimeEventController>(
        "QuickTimeEventController");
    ComponentRegistry::Register<Bladeway::Runtime::IntefaceSystem::ScoreController>("ScoreController");

    engine::AssetCatalogue::RegisterType<Tarn::Core::Levels::LevelsData>("LevelsData");
    engine::AssetCatalogue::RegisterType<Tarn::Core::Levels::LevelsSetting>("LevelsSetting");

    engine::AssetCatalogue::RegisterType<MeshAnimator::MeshAnimation>("MeshAnimation");
    MeshAnimator::RegisterMeshAnimationLoader();
    engine::ComponentRegistry::Register<MeshAnimator::MeshAnimator>("MeshAnimator");

    Bladeway::Runtime::PlayableSystem::CartControlTrack::Register();
    engine::ComponentRegistry::Register<Bladeway::Runtime::CutableSystem::CutableBase>("CutableBase");
    engine::ComponentRegistry::Register<Bladeway::Runtime::CutableSystem::CutableCharacter>("CutableCharacter");
    engine::ComponentRegistry::Register<Bladeway::Runtime::CutableSystem::CutableBoss>("CutableBoss");
    engine::ComponentRegistry::Register<Bladeway::Runtime::CutableSystem::BossAnimatorController>(
        "BossAnimatorController");
    engine::ComponentRegistry::Register<Bladeway::Runtime::CutableSystem::Knife>("Knife");

    // Feedback: sounds by clip name, pooled effects and confetti, the object pool.
    engine::ComponentRegistry::Register<SoundManager>("SoundManager");
    engine::ComponentRegistry::Register<Pool>("Pool");
    engine::ComponentRegistry::Register<Tarn::Visual::VFX>("VFX");
    engine::ComponentRegistry::Register<Tarn::Visual::VFXController>("VFXController");
    engine::ComponentRegistry::Register<Tarn::Visual::PlacingConfetti>("PlacingConfetti");
    engine::ComponentRegistry::Register<Showcase::FeedbackShowcase>("FeedbackShowcase");
    engine::ComponentRegistry::Register<Showcase::ShowcaseCell>("ShowcaseCell");
    // Declared tween sequences, physics props and pick-ups.
    engine::AssetCatalogue::RegisterType<Tarn::Animations::AnimationSettingsObject>("AnimationSettingsObject");
    engine::ComponentRegistry::Register<Tarn::Animations::TweenAppendSequence>("TweenAppendSequence");
    engine::ComponentRegistry::Register<BuoyancyFIeld>("BuoyancyFIeld");
    engine::ComponentRegistry::Register<ForceField>("ForceField");
    engine::ComponentRegistry::Register<Drag>("Drag");
    engine::ComponentRegistry::Register<Toraue>("Toraue");
    engine::ComponentRegistry::Register<PickAbleIngredient>("PickAbleIngredient");
    engine::ComponentRegistry::Register<PickUpAbleManager>("PickUpAbleManager");
    engine::ComponentRegistry::Register<PickUpCounter>("PickUpCounter");
    engine::ComponentRegistry::Register<LevelTableReadout>("LevelTableReadout");

    // The feedback of the run's ends: the quick-time points pop, the fury callout, the start
    // window's total, the result's count-up, fade and camera framing.
    engine::ComponentRegistry::Register<Bladeway::Runtime::IntefaceSystem::QtePointsPopup>("QtePointsPopup");
    engine::ComponentRegistry::Register<Bladeway::Runtime::IntefaceSystem::FuryCallout>("FuryCallout");
    engine::ComponentRegistry::Register<Bladeway::Runtime::IntefaceSystem::TotalMoneyLabel>("TotalMoneyLabel");
    engine::ComponentRegistry::Register<Bladeway::Runtime::IntefaceSystem::CoinCountUp>("CoinCountUp");
    engine::ComponentRegistry::Register<Bladeway::Runtime::IntefaceSystem::WindowFade>("WindowFade");
    engine::ComponentRegistry::Register<Bladeway::Runtime::IntefaceSystem::HiddenWhileWindowShows>(
        "HiddenWhileWindowShows");
    engine::ComponentRegistry::Register<Bladeway::Runtime::IntefaceSystem::CentredWithBadge>("CentredWithBadge");
    engine::ComponentRegistry::Register<ResultCameraFrame>("ResultCameraFrame");

    // Ads with consent, the tweening set-up and the haptics test panel.
    engine::ComponentRegistry::Register<SDKInit>("SDKInit");
    engine::ComponentRegistry::Register<Tarn::Analytics::AdsEvents>("AdsEvents");
    engine::AssetCatalogue::RegisterType<Tarn::Analytics::AdsSettings>("AdsSettings");
    engine::ComponentRegistry::Register<Tarn::Analytics::AdsStatusPanel>("AdsStatusPanel");
    engine::ComponentRegistry::Register<Tarn::Vibrator::VibratorController>("VibratorController");
}

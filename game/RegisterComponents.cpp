#include "RegisterComponents.h"

#include "Game/BuoyancyFIeld.h"
#include "Game/Drag.h"
#include "Game/ForceField.h"
#include "Game/GameManager.h"
#include "Game/LevelController.h"
#include "Game/LevelTableReadout.h"
#include "Game/MuteButton.h"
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
#include "Runtime/CharacterSystem/Footsteps.h"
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
#include "Showcase/ClickFlash.h"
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
    // Every component type of the game, each under the name it declares (RegisteredName).
    engine::ComponentRegistry::Instance()
        .Register<GameManager, LevelController, Window_Menu, Window_Gameplay, Window_Result,
                  Bladeway::Runtime::LevelSystem::Level, Tarn::Analytics::LvlEvents, Tarn::CameraSystem::CameraManager,
                  Tarn::InputSystem::InputManager, Tarn::InputSystem::PointerEventTrigger,
                  Tarn::InputSystem::BackgroundController, Tarn::Visual::Cameras::CameraUnit,
                  Tarn::Visual::Cameras::CamerasManager, Tarn::WindowsManager::WindowManager, Tarn::Vibrator::Vibrator,
                  Bladeway::Runtime::CharacterSystem::Character, Bladeway::Runtime::CharacterSystem::CharacterInput,
                  Bladeway::Runtime::CharacterSystem::CharacterAnimatorController,
                  Bladeway::Runtime::CharacterSystem::CharacterTrigger, Bladeway::Runtime::CharacterSystem::HitPause,
                  Bladeway::Runtime::CharacterSystem::Footsteps, Bladeway::Runtime::CutableSystem::StaticCutable,
                  Bladeway::Runtime::MeshUtility::VertexStreamsRecolorable,
                  Bladeway::Runtime::IntefaceSystem::DragLabelController,
                  Bladeway::Runtime::IntefaceSystem::LevelProgressController,
                  Bladeway::Runtime::IntefaceSystem::QuickTimeEventController,
                  Bladeway::Runtime::IntefaceSystem::ScoreController, MeshAnimator::MeshAnimator,
                  Bladeway::Runtime::CutableSystem::CutableBase, Bladeway::Runtime::CutableSystem::CutableCharacter,
                  Bladeway::Runtime::CutableSystem::CutableBoss,
                  Bladeway::Runtime::CutableSystem::BossAnimatorController, Bladeway::Runtime::CutableSystem::Knife,
                  // Feedback: sounds by clip name, pooled effects and confetti, the object pool.
                  SoundManager, Pool, Tarn::Visual::VFX, Tarn::Visual::VFXController, Tarn::Visual::PlacingConfetti,
                  Showcase::FeedbackShowcase, Showcase::ShowcaseCell, Showcase::ClickFlash,
                  // Declared tween sequences, physics props and pick-ups.
                  Tarn::Animations::TweenAppendSequence, BuoyancyFIeld, ForceField, Drag, Toraue, PickAbleIngredient,
                  PickUpAbleManager, PickUpCounter, LevelTableReadout,
                  // The feedback of the run's ends: the quick-time points pop, the fury callout, the start
                  // window's total, the result's count-up, fade and camera framing.
                  Bladeway::Runtime::IntefaceSystem::QtePointsPopup, Bladeway::Runtime::IntefaceSystem::FuryCallout,
                  Bladeway::Runtime::IntefaceSystem::TotalMoneyLabel, Bladeway::Runtime::IntefaceSystem::CoinCountUp,
                  Bladeway::Runtime::IntefaceSystem::WindowFade, ResultCameraFrame,
                  // The start screen's one money counter and the result's total centred with its coin.
                  Bladeway::Runtime::IntefaceSystem::HiddenWhileWindowShows,
                  Bladeway::Runtime::IntefaceSystem::CentredWithBadge, MuteButton,
                  // Ads with consent, the tweening set-up and the haptics test panel.
                  SDKInit, Tarn::Analytics::AdsEvents, Tarn::Analytics::AdsStatusPanel,
                  Tarn::Vibrator::VibratorController>();

    // Asset types, the mesh animation loader and the cart's timeline track.
    engine::AssetCatalogue::RegisterType<Tarn::Core::Levels::LevelsData>("LevelsData");
    engine::AssetCatalogue::RegisterType<Tarn::Core::Levels::LevelsSetting>("LevelsSetting");
    engine::AssetCatalogue::RegisterType<MeshAnimator::MeshAnimation>("MeshAnimation");
    MeshAnimator::RegisterMeshAnimationLoader();
    Bladeway::Runtime::PlayableSystem::CartControlTrack::Register();
    engine::AssetCatalogue::RegisterType<Tarn::Animations::AnimationSettingsObject>("AnimationSettingsObject");
    engine::AssetCatalogue::RegisterType<Tarn::Analytics::AdsSettings>("AdsSettings");
}

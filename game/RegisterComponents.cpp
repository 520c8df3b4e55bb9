#include "RegisterComponents.h"

#include "Additions/StaticCutable.h"
#include "Feedback/CentredWithBadge.h"
#include "Feedback/CoinCountUp.h"
#include "Feedback/CutFeedback.h"
#include "Feedback/Footsteps.h"
#include "Feedback/FuryCallout.h"
#include "Feedback/HiddenWhileWindowShows.h"
#include "Feedback/HitPause.h"
#include "Feedback/MuteButton.h"
#include "Feedback/QtePointsPopup.h"
#include "Feedback/QteSounds.h"
#include "Feedback/ResultCameraFrame.h"
#include "Feedback/RunnerSounds.h"
#include "Feedback/TotalMoneyLabel.h"
#include "Feedback/UiSounds.h"
#include "Feedback/WindowFade.h"
#include "Game/BuoyancyFIeld.h"
#include "Game/Drag.h"
#include "Game/ForceField.h"
#include "Game/GameManager.h"
#include "Game/LevelController.h"
#include "Game/PickAbleIngredient.h"
#include "Game/PickUpAbleManager.h"
#include "Game/Pool.h"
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
#include "Runtime/CutableSystem/BossAnimatorController.h"
#include "Runtime/CutableSystem/CutableBase.h"
#include "Runtime/CutableSystem/CutableBoss.h"
#include "Runtime/CutableSystem/CutableCharacter.h"
#include "Runtime/IntefaceSystem/DragLabelController.h"
#include "Runtime/IntefaceSystem/LevelProgressController.h"
#include "Runtime/IntefaceSystem/QuickTimeEventController.h"
#include "Runtime/IntefaceSystem/ScoreController.h"
#include "Runtime/LevelSystem/Level.h"
#include "Runtime/MeshUtility/VertexStreamsRecolorable.h"
#include "Runtime/PlayableSystem/CartControlTrack.h"
#include "Showcase/AdsStatusPanel.h"
#include "Showcase/ClickFlash.h"
#include "Showcase/FeedbackShowcase.h"
#include "Showcase/LevelTableReadout.h"
#include "Showcase/PickUpCounter.h"
#include "Showcase/ShowcaseCell.h"
#include "Tarn/Analytics/AdsEvents.h"
#include "Tarn/Analytics/AdsSettings.h"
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

// A single variadic Register call takes the whole component list, so the comments inside it only
// group the entries. The name comes from the class itself: Toraue is listed without any text and
// is registered under the "Toraue" held by its RegisteredName. Renaming a class thus leaves its
// registered name alone, while changing the constant changes the name. MeshAnimator::MeshAnimator
// in the list is the component; the frames it plays, MeshAnimator::MeshAnimation, are an asset and
// are registered further down. The enums Temp and UnitType are plain values and need no entry.
void RegisterGameTypes() {
    // Every component type of the game, each under the name it declares (RegisteredName), by folder.
    engine::ComponentRegistry::Instance()
        // The game flow, its windows, the sound manager, the pool, the physics props and pick-ups.
        .Register<GameManager, LevelController, Window_Menu, Window_Gameplay, Window_Result, SoundManager, Pool,
                  SDKInit, BuoyancyFIeld, ForceField, Drag, Toraue, PickAbleIngredient, PickUpAbleManager,
                  // The framework.
                  Tarn::Analytics::LvlEvents, Tarn::Analytics::AdsEvents, Tarn::CameraSystem::CameraManager,
                  Tarn::InputSystem::InputManager, Tarn::InputSystem::PointerEventTrigger,
                  Tarn::InputSystem::BackgroundController, Tarn::Visual::Cameras::CameraUnit,
                  Tarn::Visual::Cameras::CamerasManager, Tarn::WindowsManager::WindowManager, Tarn::Vibrator::Vibrator,
                  Tarn::Vibrator::VibratorController, Tarn::Visual::VFX, Tarn::Visual::VFXController,
                  Tarn::Visual::PlacingConfetti, Tarn::Animations::TweenAppendSequence,
                  // The gameplay.
                  Bladeway::Runtime::LevelSystem::Level, Bladeway::Runtime::CharacterSystem::Character,
                  Bladeway::Runtime::CharacterSystem::CharacterInput,
                  Bladeway::Runtime::CharacterSystem::CharacterAnimatorController,
                  Bladeway::Runtime::CharacterSystem::CharacterTrigger,
                  Bladeway::Runtime::MeshUtility::VertexStreamsRecolorable,
                  Bladeway::Runtime::IntefaceSystem::DragLabelController,
                  Bladeway::Runtime::IntefaceSystem::LevelProgressController,
                  Bladeway::Runtime::IntefaceSystem::QuickTimeEventController,
                  Bladeway::Runtime::IntefaceSystem::ScoreController, MeshAnimator::MeshAnimator,
                  Bladeway::Runtime::CutableSystem::CutableBase, Bladeway::Runtime::CutableSystem::CutableCharacter,
                  Bladeway::Runtime::CutableSystem::CutableBoss,
                  Bladeway::Runtime::CutableSystem::BossAnimatorController,
                  // The project's own pieces the design does not name.
                  Additions::StaticCutable,
                  // The project's feedback: what the run shows and sounds beyond the design's own.
                  Feedback::HitPause, Feedback::Footsteps, Feedback::QtePointsPopup, Feedback::FuryCallout,
                  Feedback::TotalMoneyLabel, Feedback::CoinCountUp, Feedback::WindowFade, Feedback::ResultCameraFrame,
                  Feedback::HiddenWhileWindowShows, Feedback::CentredWithBadge, Feedback::MuteButton,
                  Feedback::RunnerSounds, Feedback::CutFeedback, Feedback::QteSounds, Feedback::UiSounds,
                  // The showcase.
                  Showcase::FeedbackShowcase, Showcase::ShowcaseCell, Showcase::ClickFlash, Showcase::PickUpCounter,
                  Showcase::LevelTableReadout, Showcase::AdsStatusPanel>();

    // Asset types, the mesh animation loader and the cart's timeline track.
    engine::AssetCatalogue::RegisterType<Tarn::Core::Levels::LevelsData>("LevelsData");
    // Unlike the components above, an asset type gets its name from the text in the call. The
    // compiler does not compare that text with the class, so a renamed class keeps its old asset
    // name until the text is changed too.
    engine::AssetCatalogue::RegisterType<Tarn::Core::Levels::LevelsSetting>("LevelsSetting");
    // Covers the JSON form, a "*.asset.json" file that states the type "MeshAnimation"; its
    // `frames` list names the meshes. At this scope `MeshAnimator` means the namespace, not the
    // component class inside it.
    engine::AssetCatalogue::RegisterType<MeshAnimator::MeshAnimation>("MeshAnimation");
    // Adds the loader for the compact form. It yields the same MeshAnimation class as the JSON
    // form, so a reference to an animation works with either. Without this call the "*.meshanim"
    // files from the baking tool would have no loader.
    MeshAnimator::RegisterMeshAnimationLoader();
    // The track registers itself through its own static function, which keeps the details of its
    // registration with the class; this function only decides when it happens.
    Bladeway::Runtime::PlayableSystem::CartControlTrack::Register();
    engine::AssetCatalogue::RegisterType<Tarn::Animations::AnimationSettingsObject>("AnimationSettingsObject");
    engine::AssetCatalogue::RegisterType<Tarn::Analytics::AdsSettings>("AdsSettings");
}

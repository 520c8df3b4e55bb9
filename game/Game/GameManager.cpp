/*
 * Drives the loop from level setup through play to the result and back. SetUp hands the current
 * level's setting to the LevelController, then shows the menu or calls Play at once; MenuHided
 * leads to Play as well. Play raises LevelStarted, or holds the start until onLevelReady.
 * GoToResult announces and stores the outcome, shows the result and may advance the level number,
 * which GoToGamePlay then picks up through SetUp.
 */
#include "Game/GameManager.h"

#include "Common/GameFlowEvents.h"
#include "Game/LevelController.h"
#include "Tarn/PlayerStats/PlayerStatistics.h"
#include "Tarn/WindowsManager/WindowManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/AssetCatalogue.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/ValidationContext.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"

using Tarn::PlayerStats::PlayerStatistics;
using Tarn::WindowsManager::WindowManager;
using Tarn::WindowsManager::Windows;

namespace {
// The frame rate's event is the game flow's own; the others are shared with the framework.
struct FrameRateEvent {
    engine::Event<GameManager::TargetFrameRate> changed;
};
} // namespace

engine::Event<int32_t>& GameManager::LevelStarted() { return GameFlowEvents::Current().levelStarted; }
engine::Event<bool, int32_t, int32_t>& GameManager::LevelFinished() { return GameFlowEvents::Current().levelFinished; }
engine::Event<bool>& GameManager::WinEvent() { return GameFlowEvents::Current().winEvent; }
engine::Event<GameManager::TargetFrameRate>& GameManager::onFrameRateChanged() {
    return engine::Engine::Current().System<GameServices>().Get<FrameRateEvent>().changed;
}

void GameManager::Fields(engine::FieldVisitor& f) {
    f("targetFrameRate", targetFrameRate);
    f("_apearsUntil", _apearsUntil);
    f("_apearsOnlyFirstLvlAfterRestart", _apearsOnlyFirstLvlAfterRestart);
    f("_showResultOverGamePlay", _showResultOverGamePlay);
    f("_restartOnLose", _restartOnLose);
    f("_levelsData", _levelsData);
}

void GameManager::Validate(engine::ValidationContext& context) {
    if (targetFrameRate != TargetFrameRate::FPS_30 && targetFrameRate != TargetFrameRate::FPS_60)
        context.Error("targetFrameRate", "must be 30 or 60");
    if (_levelsData.Name().empty()) context.Error("_levelsData", "names no level catalogue");
    else if (!_levelsData.Get()) context.Error("_levelsData", "'" + _levelsData.Name() + "' is not a LevelsData asset");
}

void GameManager::Created() {
    // A component that fails to register as the instance stops here and leaves the frame rate
    // alone.
    if (!RegisterInstance()) return;
    engine::Application::SetTargetFrameRate(static_cast<int>(targetFrameRate));
    if (onFrameRateChanged().HasListeners()) onFrameRateChanged().Raise(targetFrameRate);
}

void GameManager::Started() { SetUp(); }

void GameManager::Tick(float) {
    if (engine::Input::GetButton("Cancel")) engine::Application::Quit();
}

void GameManager::Destroyed() {
    if (!IsInstance()) return;
    // A start may still be held at this point, with its handler waiting on the controller.
    if (auto* lc = LevelController::Instance()) lc->onLevelReady.Remove(this, &GameManager::HeldStartHandler);
}

void GameManager::SetFrameRate(TargetFrameRate value) {
    if (value == targetFrameRate) return;
    targetFrameRate = value;
    engine::Application::SetTargetFrameRate(static_cast<int>(targetFrameRate));
    if (onFrameRateChanged().HasListeners()) onFrameRateChanged().Raise(targetFrameRate);
}

void GameManager::SetUp() {
    // Content changed by a designer (F5, --watch) is taken here, between levels, before the next
    // level's settings are read.
    engine::Engine::Current().System<engine::AssetCatalogue>().ReloadIfRequested();
    LevelController* controller = LevelController::Instance();
    const Tarn::Core::Levels::LevelsData* catalogue = _levelsData.Get();
    // A missing controller or catalogue is reported, but the choice between menu and immediate
    // start below is still made.
    if (!controller) {
        reports_.Error(*this, "no LevelController in the scene");
    } else if (!catalogue) {
        reports_.Error(*this, "_levelsData: no level catalogue '" + _levelsData.Name() + "'");
    } else if (const auto* setting = catalogue->GetLevel(PlayerStatistics::Level())) {
        controller->SetCatalogue(_levelsData.Shared());
        controller->SetUpLevel(*setting);
    }

    // With this option the menu shows for the first SetUp of this object's life only; each later
    // one starts at once. _apearsUntil is then not consulted.
    if (_apearsOnlyFirstLvlAfterRestart) {
        if (!_firstGame) {
            Play();
            return;
        }
        _firstGame = false;
    } else if (_apearsUntil != -1 && PlayerStatistics::Level() >= _apearsUntil) {
        // With _apearsUntil at 3, levels below 3 wait at the menu and level 3 onwards starts
        // directly; -1 keeps the menu for every level.
        Play();
        return;
    }
    if (auto* windows = WindowManager::Instance()) windows->Show(Windows::Menu, true);
    else reports_.Error(*this, "no WindowManager in the scene");
}

void GameManager::Play() {
    LevelController* controller = LevelController::Instance();
    if (controller && controller->IsLevelLoading()) {
        // Several calls during one load subscribe once, so the level is started once.
        if (!startHeld_) {
            startHeld_ = true;
            controller->onLevelReady.Add(this, &GameManager::HeldStartHandler);
        }
        return;
    }
    const int32_t level = PlayerStatistics::Level();
    LevelStarted().Raise(level);
    engine::Log::Info("Lvl started " + std::to_string(level));
}

void GameManager::HeldStartHandler(Bladeway::Runtime::LevelSystem::Level&) {
    // The handler is unhooked and the flag cleared before Play, so that Play can hold the start
    // afresh if the controller still reports loading.
    if (auto* controller = LevelController::Instance())
        controller->onLevelReady.Remove(this, &GameManager::HeldStartHandler);
    startHeld_ = false;
    Play();
}

void GameManager::MenuHided() { Play(); }

void GameManager::GoToResult(bool won, int32_t place) {
    // The banking of the run's money and the level advance are one commit: a kill between them
    // would otherwise pay the level again on the next start. Readers see each value at once.
    engine::PlayerPrefs::Batch oneCommit;
    // Raised before NextLevel below, so listeners receive the number of the level just played and
    // not the one after it.
    LevelFinished().Raise(won, place, PlayerStatistics::Level());
    // Must be set before the result window shows, because handlers of its onShow read Won().
    won_ = won;
    WinEvent().Raise(won);
    place_ = place;
    if (auto* windows = WindowManager::Instance()) windows->Show(Windows::Result, _showResultOverGamePlay);
    // A win always advances. A loss repeats the same level while _restartOnLose is set, and
    // advances otherwise.
    if (won || !_restartOnLose) NextLevel();
}

void GameManager::NextLevel() {
    PlayerStatistics::UpLevel();
    engine::Log::Info("Lvl up to " + std::to_string(PlayerStatistics::Level()));
}

void GameManager::GoToGamePlay() {
    if (auto* windows = WindowManager::Instance()) windows->Show(Windows::Gameplay, false);
    // The level number was settled in GoToResult, so this sets up the next level, or the same one
    // after a loss that is to be repeated.
    SetUp();
}

#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "Common/SceneSingleton.h"
#include "Tarn/Core/Levels/LevelsData.h"
#include "engine/core/Check.h"
#include "engine/core/Event.h"
#include "engine/io/Asset.h"

namespace Bladeway::Runtime::LevelSystem {
class Level;
}

// The course of the game: sets up the player's current level, decides about the start window,
// raises the class-wide level events, shows the result window and advances the level number.
//
// A start that comes while the new level is still loading (the start window skipped, or a tap on
// the start window while the previous level still counts as live) is held: LevelStarted is raised
// once the new level's scene has loaded with its Level, so the runner that scene creates always
// hears it and the game can never be left waiting.
class GameManager final : public SceneSingleton<GameManager> {
public:
    static constexpr std::string_view RegisteredName = "GameManager";
    enum class TargetFrameRate : int32_t { FPS_30 = 30, FPS_60 = 60 };

    // Class-wide events (per engine). The first three start with a do-nothing handler.
    static engine::Event<int32_t>& LevelStarted();
    static engine::Event<bool, int32_t, int32_t>& LevelFinished();
    static engine::Event<bool>& WinEvent();
    static engine::Event<TargetFrameRate>& onFrameRateChanged();

    TargetFrameRate targetFrameRate = TargetFrameRate::FPS_60;
    int32_t _apearsUntil = -1;
    bool _apearsOnlyFirstLvlAfterRestart = false;
    bool _showResultOverGamePlay = false;
    bool _restartOnLose = true;
    engine::AssetRef<Tarn::Core::Levels::LevelsData> _levelsData;

    bool Won() const { return won_; }
    int32_t Place() const { return place_; }
    TargetFrameRate FrameRate() const { return targetFrameRate; }
    void SetFrameRate(TargetFrameRate value);
    // True while a start waits for the new level to finish loading.
    bool IsStartHeld() const { return startHeld_; }

    void Play();
    void MenuHided();
    void SetUp();
    void NextLevel();
    void GoToGamePlay();
    void GoToResult(bool won, int32_t place);

    void Created() override;
    void Started() override;
    void Tick(float dt) override;
    void Destroyed() override;
    void Fields(engine::FieldVisitor& f) override;
    void Validate(engine::ValidationContext& context) override;

private:
    void HeldStartHandler(Bladeway::Runtime::LevelSystem::Level& level);

    bool _firstGame = true;
    bool won_ = false;
    int32_t place_ = 0;
    bool startHeld_ = false;
    engine::ReportOnce reports_; // a manager or the catalogue missing from the scene
};

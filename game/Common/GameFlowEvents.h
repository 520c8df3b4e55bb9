#pragma once
#include <cstdint>

#include "Common/GameServices.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"

// The class-wide events of the game flow, which GameManager raises (GameManager::LevelStarted,
// LevelFinished, WinEvent), kept per engine in GameServices: the framework (the analytics bridge)
// hears them here without knowing the game's managers. Each starts with a do-nothing handler.
struct GameFlowEvents {
    GameFlowEvents() {
        levelStarted.Add([](int32_t) {});
        levelFinished.Add([](bool, int32_t, int32_t) {});
        winEvent.Add([](bool) {});
    }
    // The level number.
    engine::Event<int32_t> levelStarted;
    // Won, the place, the level number.
    engine::Event<bool, int32_t, int32_t> levelFinished;
    engine::Event<bool> winEvent;

    static GameFlowEvents& Current() { return engine::Engine::Current().System<GameServices>().Get<GameFlowEvents>(); }
};

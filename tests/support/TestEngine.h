#pragma once
#include <vector>

#include "engine/assembly/EngineAssembly.h"
#include "engine/core/Engine.h"

// An engine assembled for a test: always the io module (content catalogue, an in-memory preference
// store, scene and template files), then the modules the test's world needs, e.g.
//   TestEngine e(GameTestSettings(), {engine::physics::Module(), engine::ui::Module()});
class TestEngine final : public engine::Engine {
public:
    explicit TestEngine(engine::EngineSettings settings = {}, const std::vector<engine::EngineModule>& modules = {})
        : engine::Engine(std::move(settings)) {
        std::vector<engine::EngineModule> list{engine::core::Module(), engine::io::Module()};
        list.insert(list.end(), modules.begin(), modules.end());
        engine::Assemble(*this, list);
    }
};

// Settings of a virtual screen of the given size (what --screen WxH sets): the platform module's
// Screen, headless backend and Input have it.
inline engine::EngineSettings ScreenSettings(int width, int height) {
    engine::EngineSettings s;
    s.screenWidth = width;
    s.screenHeight = height;
    return s;
}

// Settings whose audio module opens no sound device: sources still play in time and the record fills.
inline engine::EngineSettings SilentSettings() {
    engine::EngineSettings s;
    s.audioOutput = false;
    return s;
}

// The modules of a world with a user interface: input and the screen, the renderer, physics (the
// UI's scene raycaster) and the UI with its presenter of platform windows.
inline std::vector<engine::EngineModule> UiModules() {
    return {engine::platform::Module(), engine::render::Module(), engine::physics::Module(), engine::ui::Module()};
}

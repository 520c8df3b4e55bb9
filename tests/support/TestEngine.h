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

// The modules of a world with a user interface: input and the screen, the renderer, physics (the
// UI's scene raycaster) and the UI with its presenter of platform windows.
inline std::vector<engine::EngineModule> UiModules() {
    return {engine::platform::Module(), engine::render::Module(), engine::physics::Module(), engine::ui::Module()};
}

#pragma once
#include <memory>
#include <string>
#include <vector>

#include "GameModule.h"
#include "RegisterComponents.h"
#include "RegisterPluginStandIns.h"
#include "TestEngine.h"
#include "TestSupport.h"
#include "engine/assembly/EngineAssembly.h"
#include "engine/core/Engine.h"
#include "engine/io/PreferenceStore.h"

// An engine for a game test: core and io, the tween and platform modules (every game object may
// tween, vibrate, show an ad or report an event), the modules the test's world needs, then the
// game's own module (its services), as the program assembles them:
//   GameTestEngine e(GameTestSettings(), {engine::physics::Module()});
class GameTestEngine final : public engine::Engine {
public:
    explicit GameTestEngine(engine::EngineSettings settings = {}, const std::vector<engine::EngineModule>& modules = {})
        : engine::Engine(std::move(settings)) {
        std::vector<engine::EngineModule> list{engine::core::Module(), engine::io::Module(), engine::tween::Module(),
                                               engine::platform::Module()};
        list.insert(list.end(), modules.begin(), modules.end());
        list.push_back(GameModule());
        engine::Assemble(*this, list);
    }
};

// Settings of an engine over the game's content (plus an optional folder of test files), with the
// game's types and its plug-ins' stand-ins registered, a data folder when given, and no sound device.
inline engine::EngineSettings GameTestSettings(const std::string& extraRoot = "", const std::string& dataDir = "",
                                               uint64_t seed = 1) {
    engine::RegisterModules(engine::AllModules());
    RegisterGameTypes();
    RegisterPluginStandIns();
    engine::EngineSettings s;
    s.seed = seed;
    // The program's own content roots: the designer files and what the tools generate at build time.
    s.contentRoots = {BW_SOURCE_CONTENT_DIR, BW_GENERATED_CONTENT_DIR};
    if (!extraRoot.empty()) s.contentRoots.push_back(extraRoot);
    s.dataDirectory = dataDir;
    s.audioOutput = false; // the audio module plays to no device (its record still fills)
    return s;
}

// The modules of a run without input, screen, renderer or UI: physics and the animated, directed
// and filmed world on top of it, and the slicing of what is cut.
inline std::vector<engine::EngineModule> GameplayModules() {
    return {engine::physics::Module(), engine::animation::Module(), engine::camerarig::Module(),
            engine::timeline::Module(), engine::slicing::Module()};
}

// Writes a file into a test folder (extra content, a damaged store ...).
inline void WriteIn(const test::TempDir& dir, const std::string& name, const std::string& text) {
    test::WriteFile(dir.File(name), text);
}

// Opens the preference store of a data folder into the engine.
inline void UsePrefsIn(engine::Engine& e, const std::string& dataDir) {
    auto prefs = engine::Preferences::Open(dataDir + "/prefs.db");
    if (prefs) e.System<engine::PreferenceStore>().SetPreferences(std::move(prefs.Value()));
}

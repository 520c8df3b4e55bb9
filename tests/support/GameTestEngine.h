#pragma once
#include <memory>
#include <string>

#include "RegisterComponents.h"
#include "RegisterPluginStandIns.h"
#include "TestEngine.h"
#include "TestSupport.h"
#include "engine/assembly/EngineAssembly.h"
#include "engine/core/Engine.h"
#include "engine/io/Preferences.h"

// An engine over the game's content (plus an optional folder of test files), with the game's
// types and its plug-ins' stand-ins registered and, when given, a preference store in a data folder.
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
    return s;
}

// Writes a file into a test folder (extra content, a damaged store ...).
inline void WriteIn(const test::TempDir& dir, const std::string& name, const std::string& text) {
    test::WriteFile(dir.File(name), text);
}

// Opens the preference store of a data folder into the engine.
inline void UsePrefsIn(engine::Engine& e, const std::string& dataDir) {
    auto prefs = engine::Preferences::Open(dataDir + "/prefs.db");
    if (prefs) e.SetPreferences(std::move(prefs.Value()));
}

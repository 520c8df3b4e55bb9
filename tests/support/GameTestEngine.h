#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "RegisterComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/io/Preferences.h"

// An engine over the game's content (plus an optional folder of test files), with the game's
// types registered and, when given, a preference store in a data folder.
inline engine::EngineSettings GameTestSettings(const std::string& extraRoot = "", const std::string& dataDir = "",
                                               uint64_t seed = 1) {
    engine::RegisterEngineComponents();
    RegisterGameTypes();
    engine::EngineSettings s;
    s.seed = seed;
    s.contentRoots = {BW_SOURCE_CONTENT_DIR};
    if (!extraRoot.empty()) s.contentRoots.push_back(extraRoot);
    s.dataDirectory = dataDir;
    return s;
}

// A fresh temporary folder, removed with the object.
class TempDir {
public:
    TempDir() {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("bw_game_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string Path() const { return path_.string(); }
    std::string Write(const std::string& name, const std::string& text) const {
        const auto p = path_ / name;
        std::ofstream(p) << text;
        return p.string();
    }

private:
    std::filesystem::path path_;
};

// Opens the preference store of a data folder into the engine.
inline void UsePrefsIn(engine::Engine& e, const std::string& dataDir) {
    auto prefs = engine::Preferences::Open(dataDir + "/prefs.db");
    if (prefs) e.SetPreferences(std::move(prefs.Value()));
}

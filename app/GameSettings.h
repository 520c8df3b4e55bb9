#pragma once
#include <string>

#include "engine/io/FieldVisitor.h"

namespace bladeway_app {

// The player's game settings: one JSON file, settings.json in the data directory, read at start
// (docs/cli.md). A missing file means the defaults; a malformed one is reported in one warning
// naming it, the defaults are used and the file is left as it is.
struct GameSettings {
    bool sound = true; // false: the game runs muted

    void Fields(engine::FieldVisitor& f) { f("sound", sound); }
};

std::string GameSettingsPath(const std::string& dataDir);
GameSettings ReadGameSettings(const std::string& dataDir);

} // namespace bladeway_app

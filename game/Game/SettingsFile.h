#pragma once

// The player's settings file in the data directory: one JSON object whose members belong to the
// parts of the game that read them (the program's "sound", the ads' "ads").
struct SettingsFile {
    static constexpr const char* Name = "settings.json";
};

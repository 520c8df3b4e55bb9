#pragma once
#include <string>

#include "engine/core/Result.h"

// The player's settings file in the data directory: one JSON object whose members belong to the
// parts of the game that read them (the program's "sound", the ads' "ads").
struct SettingsFile {
    static constexpr const char* Name = "settings.json";

    // The file's path in a data directory.
    static std::string PathIn(const std::string& dataDirectory) { return dataDirectory + "/" + Name; }
    // Writes "sound" (the mute button's choice) into the file, keeping every other member as it is;
    // a missing file is made. A file that is not a JSON object is left alone (the error says so, and
    // never quotes it: it holds the ads' secrets). The new text replaces the old in one rename, so
    // a crash never leaves half a file.
    static engine::Status SaveSound(const std::string& dataDirectory, bool sound);
};

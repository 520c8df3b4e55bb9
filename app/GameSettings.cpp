#include "GameSettings.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "Common/SettingsFile.h"
#include "engine/core/Log.h"
#include "engine/io/JsonRecord.h"

namespace bladeway_app {

std::string GameSettingsPath(const std::string& dataDir) { return dataDir + "/" + SettingsFile::Name; }

GameSettings ReadGameSettings(const std::string& dataDir) {
    GameSettings settings;
    const std::string path = GameSettingsPath(dataDir);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return settings;
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
        engine::Log::Warning(path + ": cannot be read; the default settings are used");
        return settings;
    }
    // The file also holds secrets (the ads' keys), and the reader's message for text that is not
    // JSON can quote the text around the fault: such a file is reported by its name only. A
    // member of the wrong type is reported by its path and the type expected, never its value.
    GameSettings read = settings;
    const auto outcome = engine::JsonRecord::FromJsonEach(text, read);
    if (!outcome.isObject) {
        engine::Log::Warning(path + ": not a JSON object; the default settings are used");
        return settings;
    }
    if (!outcome.error.empty()) {
        engine::Log::Warning(path + ": " + outcome.error + "; the default settings are used");
        return settings;
    }
    return read;
}

} // namespace bladeway_app

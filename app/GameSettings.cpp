#include "GameSettings.h"

#include <fstream>
#include <iterator>
#include <system_error>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/io/JsonRecord.h"

namespace bladeway_app {

std::string GameSettingsPath(const std::string& dataDir) { return dataDir + "/settings.json"; }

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
    if (auto read = engine::JsonRecord::FromJson(text, settings); !read)
        engine::Log::Warning(path + ": " + read.ErrorMessage() + "; the default settings are used");
    return settings;
}

} // namespace bladeway_app

#include "engine/io/DataDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace engine::DataDirectory {

std::string Resolve(const std::string& overridePath, const std::string& folderName) {
    if (!overridePath.empty()) return overridePath;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / folderName).string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "share" / folderName).string();
    return (fs::current_path() / (folderName + "-data")).string();
}

Result<std::string> Ensure(const std::string& overridePath, const std::string& folderName) {
    const std::string dir = Resolve(overridePath, folderName);
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return Error{"data directory " + dir + " cannot be created: " + ec.message()};
    if (!fs::is_directory(dir, ec)) return Error{"data directory " + dir + " is not a folder"};
    // A folder that cannot be written is not refused here: the game plays on and the preference
    // store says that progress cannot be saved.
    return dir;
}

} // namespace engine::DataDirectory

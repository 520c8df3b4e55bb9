#pragma once
#include <string>

#include "engine/core/Result.h"

namespace engine {

// Where the player's data lives: the given folder, else $XDG_DATA_HOME/<folderName>, else
// ~/.local/share/<folderName>, else <folderName>-data in the working folder. The program passes
// its own folder name. Created on first use; the error names the folder and the reason.
namespace DataDirectory {
std::string Resolve(const std::string& overridePath, const std::string& folderName);
Result<std::string> Ensure(const std::string& overridePath, const std::string& folderName);
} // namespace DataDirectory

} // namespace engine

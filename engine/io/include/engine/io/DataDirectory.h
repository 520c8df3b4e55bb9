#pragma once
#include <string>

#include "engine/core/Result.h"

namespace engine {

// Where the player's data lives: the given folder, else $XDG_DATA_HOME/bladeway, else
// ~/.local/share/bladeway. Created on first use; the error names the folder and the reason.
namespace DataDirectory {
std::string Resolve(const std::string& overridePath);
Result<std::string> Ensure(const std::string& overridePath);
} // namespace DataDirectory

} // namespace engine

#pragma once
#include "engine/platform/InputScript.h"

namespace bladeway_app {

// The program's own names, handed to the engine wherever it names something after the program:
// the window's caption, the player's data folder (under $XDG_DATA_HOME or ~/.local/share, or
// "<folder>-data" in the working folder) and the header word of input scripts.
inline constexpr const char* kWindowTitle = "Bladeway";
inline constexpr const char* kDataFolderName = "bladeway";
inline const engine::InputScriptFormat kInputScriptFormat{"bladeway-input"};

} // namespace bladeway_app

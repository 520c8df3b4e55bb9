#pragma once
#include <cstdint>

namespace Tarn::WindowsManager {

// The id by which WindowManager addresses a window.
enum class Windows : int32_t { Menu = 0, Gameplay = 1, Result = 2 };
// The shown/hidden record of a window; a window is recorded shown unless marked disabled.
enum class WindowStates : int32_t { enabled = 0, disabled = 1 };

} // namespace Tarn::WindowsManager

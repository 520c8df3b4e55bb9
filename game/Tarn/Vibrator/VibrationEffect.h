#pragma once
#include <cstdint>

namespace Tarn::Vibrator {

// The phone's predefined vibration effects; the values are the platform's own constants and
// reach the plug-in as plain integers.
enum class VibrationEffect : int32_t {
    EFFECT_CLICK = 0,
    EFFECT_DOUBLE_CLICK = 1,
    EFFECT_TICK = 2,
    EFFECT_HEAVY_CLICK = 5,
};

} // namespace Tarn::Vibrator

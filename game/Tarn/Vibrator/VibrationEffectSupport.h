#pragma once
#include <cstdint>

namespace Tarn::Vibrator {

// The plug-in's answer about one predefined effect; the platform's own constant values.
enum class VibrationEffectSupport : int32_t {
    VIBRATION_EFFECT_SUPPORT_UNKNOWN = 0,
    VIBRATION_EFFECT_SUPPORT_YES = 1,
    VIBRATION_EFFECT_SUPPORT_NO = 2,
};

} // namespace Tarn::Vibrator

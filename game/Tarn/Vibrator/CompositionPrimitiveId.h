#pragma once
#include <cstdint>

namespace Tarn::Vibrator {

// The primitives a vibration composition is made of; the platform's own constant values.
enum class CompositionPrimitiveId : int32_t {
    PRIMITIVE_CLICK = 1,
    PRIMITIVE_QUICK_RISE = 4,
    PRIMITIVE_SLOW_RISE = 5,
    PRIMITIVE_QUICK_FALL = 6,
    PRIMITIVE_TICK = 7,
};

} // namespace Tarn::Vibrator

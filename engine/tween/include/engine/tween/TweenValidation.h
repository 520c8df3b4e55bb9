#pragma once
#include <cstdint>
#include <string_view>

#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"

namespace engine {

class ValidationContext;

// Checks of ease and loop kinds read from content as integers. An out-of-range value gets one
// warning that names the file, the object (when there is one) and the field and falls back to Linear, or to no
// loop (Restart with one loop). Return false when they had to fall back.
bool ValidateEase(Ease& ease, ValidationContext& context, std::string_view field);
bool ValidateLoopType(LoopType& loopType, int32_t& loops, ValidationContext& context, std::string_view field);

} // namespace engine

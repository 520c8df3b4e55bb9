/*
 * Replaces ease and loop values outside their known range with usable ones and reports each as a
 * warning on its field, returning false when it changed something.
 */
#include "engine/tween/TweenValidation.h"

#include <string>

#include "engine/io/ValidationContext.h"

namespace engine {
namespace {

std::string EaseProblem(Ease ease) {
    return "ease " + std::to_string(static_cast<int32_t>(ease)) + " is not an ease kind (0.." +
           std::to_string(kEaseCount - 1) + "); Linear is used";
}

std::string LoopProblem(LoopType type) {
    return "loop kind " + std::to_string(static_cast<int32_t>(type)) + " is not a loop kind (0.." +
           std::to_string(kLoopTypeCount - 1) + "); the tween plays once";
}

} // namespace

bool ValidateEase(Ease& ease, ValidationContext& context, std::string_view field) {
    if (IsValidEase(static_cast<int32_t>(ease))) return true;
    context.Warning(field, EaseProblem(ease));
    ease = Ease::Linear;
    return false;
}

// A bad kind also resets the loop count to 1, so that an endless or repeated tween doesn't go on
// looping in a mode nobody chose.
bool ValidateLoopType(LoopType& loopType, int32_t& loops, ValidationContext& context, std::string_view field) {
    if (IsValidLoopType(static_cast<int32_t>(loopType))) return true;
    context.Warning(field, LoopProblem(loopType));
    loopType = LoopType::Restart;
    loops = 1;
    return false;
}

} // namespace engine

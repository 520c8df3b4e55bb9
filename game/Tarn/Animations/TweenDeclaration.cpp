/*
 * Checks tween declarations read from content and reports unusable values, building each message's
 * field path on the way down from list to group to step.
 */
#include "Tarn/Animations/TweenDeclaration.h"

#include "engine/io/ValidationContext.h"
#include "engine/tween/TweenValidation.h"

namespace Tarn::Animations {

void ValidateGroup(AnimationsSimultanious& group, engine::ValidationContext& context, const std::string& field) {
    for (size_t i = 0; i < group.animationsSimultanious.size(); ++i) {
        Animations& step = group.animationsSimultanious[i];
        const std::string name = field + ".animationsSimultanious[" + std::to_string(i) + "]";
        // Only warns and keeps the value, so code that plays the step has to test the kind again.
        // A stored 5 is reported as outside 0..4.
        if (!IsValidAnimType(step.animType))
            context.Warning(name + ".animType", "step kind " + std::to_string(static_cast<int32_t>(step.animType)) +
                                                    " is not a step kind (0.." + std::to_string(kAnimTypeCount - 1) +
                                                    "); the step is skipped");
        engine::ValidateEase(step.Ease, context, name + ".Ease");
        engine::ValidateLoopType(step.loopType, step.loopsAmoungt, context, name + ".loopType");
    }
}

void ValidateDeclaration(std::vector<AnimationsSimultanious>& groups, engine::ValidationContext& context,
                         const std::string& field) {
    // The path grows by index: the ease of step 2 in group 1 is reported as
    // "_animationsSequence[1].animationsSimultanious[2].Ease".
    for (size_t g = 0; g < groups.size(); ++g) ValidateGroup(groups[g], context, field + "[" + std::to_string(g) + "]");
}

} // namespace Tarn::Animations

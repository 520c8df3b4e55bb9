#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/io/FieldVisitor.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"

namespace engine {
class ValidationContext;
}

namespace Tarn::Animations {

// The kind of one declared step. Stored in content as its integer value.
enum class AnimTypes : int32_t {
    scale = 0,       // local scale to changeVector
    movement = 1,    // local position (anchored position of an interface element) to changeVector
    color = 2,       // image colour from startColor to endColor (interface elements only)
    rotation = 3,    // local Euler angles to changeVector, taken literally (360 is a full turn)
    restartAnim = 4, // after delay + duration seconds, the appearance plays again
};
inline constexpr int32_t kAnimTypeCount = 5;
inline bool IsValidAnimType(AnimTypes type) {
    return static_cast<int32_t>(type) >= 0 && static_cast<int32_t>(type) < kAnimTypeCount;
}

// One declared step. An incremental step tweens to changeVector and then grows it by
// `increment`, so each use goes one increment further.
struct Animations {
    AnimTypes animType = AnimTypes::scale;
    engine::Ease Ease = engine::Ease::Unset;
    engine::Vec3 changeVector{0, 0, 0};
    float duration = 0;
    float delay = 0;
    engine::LoopType loopType = engine::LoopType::Restart;
    int32_t loopsAmoungt = 1;
    engine::Color startColor = engine::Color::White();
    engine::Color endColor = engine::Color::White();
    bool isIncrimental = false;

    const engine::Vec3& increment() const { return increment_; }
    void SetIncrement(const engine::Vec3& inc) { increment_ = inc; }

    void Fields(engine::FieldVisitor& f) {
        f("animType", animType);
        f("Ease", Ease);
        f("changeVector", changeVector);
        f("duration", duration);
        f("delay", delay);
        f("loopType", loopType);
        f("loopsAmoungt", loopsAmoungt);
        f("startColor", startColor);
        f("endColor", endColor);
        f("isIncrimental", isIncrimental);
    }

private:
    // Run-time state, not part of the declaration.
    engine::Vec3 increment_{0, 0, 0};
};

// One group of steps; all steps of all groups start together and wait only for their delays.
struct AnimationsSimultanious {
    std::vector<Animations> animationsSimultanious;
    // When not zero: the local scale a one-group scripted play starts from (with hasScale).
    engine::Vec3 startScale{0, 0, 0};

    void Fields(engine::FieldVisitor& f) {
        f("animationsSimultanious", animationsSimultanious);
        f("startScale", startScale);
    }
};

// Checks a declaration read from content: an unknown step kind gets one warning naming the step
// (it is skipped when played); an unknown ease or loop kind the tweening library's rule (one
// warning, Linear, no loop). `field` names the list ("_animationsSequence").
void ValidateDeclaration(std::vector<AnimationsSimultanious>& groups, engine::ValidationContext& context,
                         const std::string& field);
void ValidateGroup(AnimationsSimultanious& group, engine::ValidationContext& context, const std::string& field);

} // namespace Tarn::Animations

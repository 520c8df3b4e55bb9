#pragma once
#include <vector>

#include "Tarn/Animations/TweenDeclaration.h"
#include "engine/io/Asset.h"

namespace Tarn::Animations {

// A shared tween declaration ("*.asset.json" of type AnimationSettingsObject): groups of steps
// that many TweenAppendSequence components play. The components share the step records
// themselves, so an incremental step advanced by one is advanced for all.
class AnimationSettingsObject final : public engine::Asset {
public:
    std::vector<AnimationsSimultanious> _animationsSequence;

    std::vector<AnimationsSimultanious>& AnimationsSequence() { return _animationsSequence; }

    void Fields(engine::FieldVisitor& f) override { f("_animationsSequence", _animationsSequence); }
    void Validate(engine::ValidationContext& context) override {
        ValidateDeclaration(_animationsSequence, context, "_animationsSequence");
    }
};

} // namespace Tarn::Animations

/*
 * Holds references to the enabled animators, which enter and leave the list through their Enabled
 * and Disabled calls, and updates them in the order they joined, once in the late phase of each
 * frame.
 */
#pragma once
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"

namespace engine {

class Animator;

// Advances every enabled Animator once per frame, after LateTick (FramePhase::Late, order 200).
class AnimationSystem final : public EngineSystem {
public:
    static constexpr std::string_view OwningModule = "animation";
    int Order() const override { return 200; }
    bool RunsIn(FramePhase phase) const override { return phase == FramePhase::Late; }
    void Run(FramePhase phase, float dt) override;

    void Add(Animator& animator);
    void Remove(Animator& animator);
    size_t Count() const { return animators_.size(); }

private:
    std::vector<Ref<Animator>> animators_;
};

} // namespace engine

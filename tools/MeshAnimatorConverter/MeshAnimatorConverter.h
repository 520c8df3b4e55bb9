#pragma once
#include <cstdint>
#include <string>

#include "MeshAnimator/MeshAnimation.h"
#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Result.h"
#include "engine/render/SkinnedMeshRenderer.h"

// Bakes one state of a skinned model's animator into the frames of a MeshAnimation: for each of
// frameCount frames it poses the model at that point of the state and writes the skinned mesh.
// A looping state is sampled over [0, 1) of its pass (frame frameCount would be frame 0 again); a
// non-looping one over [0, 1], so the last frame is its end pose.
class MeshAnimatorConverter final : public engine::Component {
public:
    static constexpr std::string_view RegisteredName = "MeshAnimatorConverter";
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::SkinnedMeshRenderer> renderer;
    engine::AssetRef<MeshAnimator::MeshAnimation> meshAnimation;
    int32_t frame = 0;
    int32_t frameCount = 30;
    std::string animationName;

    // Fills meshAnimation's frames; an error names what is missing.
    engine::Status Bake();

    void Fields(engine::FieldVisitor& f) override {
        f("animator", animator);
        f("renderer", renderer);
        f("meshAnimation", meshAnimation);
        f("frame", frame);
        f("frameCount", frameCount);
        f("animationName", animationName);
    }

private:
    int32_t animationId = 0; // the state's name hash, derived from animationName at each bake
};

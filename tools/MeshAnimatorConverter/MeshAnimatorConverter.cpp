/*
 * Samples one animator state at evenly spaced points and stores each pose as a plain mesh. Bake
 * checks its inputs before it clears the target, so a failed call leaves the old frames in place.
 */
#include "MeshAnimatorConverter.h"

#include <memory>

namespace {
// Baked frames are plain meshes: the skinning data stays with the source model.
std::shared_ptr<engine::Mesh> FrameOf(const engine::SkinnedMeshRenderer& renderer) {
    auto mesh = std::make_shared<engine::Mesh>();
    renderer.BakeMesh(*mesh);
    mesh->boneWeights.clear();
    mesh->bindPoses.clear();
    mesh->RecalculateBounds();
    return mesh;
}
} // namespace

engine::Status MeshAnimatorConverter::Bake() {
    auto* anim = animator.Get();
    auto* skinned = renderer.Get();
    auto* target = meshAnimation.Get();
    if (!anim) return engine::Error{"MeshAnimatorConverter '" + Owner().Path() + "': animator is not set"};
    if (!skinned) return engine::Error{"MeshAnimatorConverter '" + Owner().Path() + "': renderer is not set"};
    if (!target) return engine::Error{"MeshAnimatorConverter '" + Owner().Path() + "': meshAnimation is not set"};
    if (frameCount < 1) return engine::Error{"MeshAnimatorConverter '" + Owner().Path() + "': frameCount must be >= 1"};
    animationId = engine::Animator::StringToHash(animationName);
    if (!anim->HasState(0, animationId))
        return engine::Error{"MeshAnimatorConverter '" + Owner().Path() + "': the animator has no state '" +
                             animationName + "'"};

    // Makes the state current, so that the loop flag read next is its own.
    anim->Play(animationId, 0, 0.0f);
    const bool loop = anim->GetCurrentAnimatorStateInfo(0).loop;
    // With 30 frames a loop ends at 29/30 and a non-looping state at 29/29 = 1. A single frame
    // uses span 1, which avoids 0/0.
    const float span = loop || frameCount == 1 ? static_cast<float>(frameCount) : static_cast<float>(frameCount - 1);
    target->frames.clear();
    for (frame = 0; frame < frameCount; ++frame) {
        anim->Play(animationId, 0, static_cast<float>(frame) / span);
        // A zero step applies the pose without moving time on; it must come before the mesh is
        // read.
        anim->Update(0.0f);
        target->frames.emplace_back(FrameOf(*skinned));
    }
    return engine::Status::Success();
}

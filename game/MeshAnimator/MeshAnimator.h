#pragma once
#include <string_view>

#include "MeshAnimator/MeshAnimation.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace MeshAnimator {

// Plays a MeshAnimation by swapping the mesh of a MeshFilter, one baked frame after another,
// looping with a period of `duration`. No skinning runs at play time. The frames are the
// animation's shared meshes, assigned as they are: never copied, never modified.
//
// Each time it is enabled it shows frame 0 and starts at a random phase, so enemies sharing an
// animation do not move in step. `renderer` is not used here; other components hide and show it.
class MeshAnimator final : public engine::Component {
public:
    static constexpr std::string_view RegisteredName = "MeshAnimator";
    engine::AssetRef<::MeshAnimator::MeshAnimation> meshAnimation;
    engine::Ref<engine::MeshFilter> meshFilter;
    engine::Ref<engine::MeshRenderer> renderer;
    float duration = 1.0f;

    ::MeshAnimator::MeshAnimation* MeshAnimation() const { return meshAnimation.Get(); }
    // Takes effect at the next frame (and at frame 0 on the next enable).
    void SetMeshAnimation(engine::AssetRef<::MeshAnimator::MeshAnimation> animation) {
        meshAnimation = std::move(animation);
    }
    engine::MeshFilter* MeshFilter() const { return meshFilter.Get(); }
    engine::MeshRenderer* Renderer() const { return renderer.Get(); }

    float Time() const { return time; }
    void SetTime(float seconds) { time = seconds; }
    // The frame shown by the last step (-1 before any).
    int CurrentFrame() const { return currentFrame_; }
    // The frame index for a time into the pass: truncated, and clamped to the last frame, since in
    // single precision a time just under the duration can round up to the frame count.
    static int FrameIndex(float oneDiv, float time, int frameCount);

    void Created() override;
    void Enabled() override;
    void Tick(float dt) override;

    void Fields(engine::FieldVisitor& f) override {
        f("meshAnimation", meshAnimation);
        f("meshFilter", meshFilter);
        f("renderer", renderer);
        f("duration", duration);
    }
    void Validate(engine::ValidationContext& context) override;

private:
    void Restart();
    void Show(int frame);
    // True when there is something to play: an animation with frames, a filter and a positive duration.
    bool CanPlay() const;

    float time = 0.0f;
    float oneDiv = 1.0f;
    int currentFrame_ = -1;
};

} // namespace MeshAnimator

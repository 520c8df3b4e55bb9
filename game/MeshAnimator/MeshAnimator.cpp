/*
 * Turns elapsed time into a frame number and puts that frame's shared mesh on the filter.
 * Restart() shows frame 0 and picks a random phase; Tick() then wraps the time, shows its frame
 * and advances. CanPlay() guards both, so a player with something missing leaves the filter as it
 * is.
 */
#include "MeshAnimator/MeshAnimator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/io/ValidationContext.h"

namespace MeshAnimator {

int MeshAnimator::FrameIndex(float oneDivision, float seconds, int frameCount) {
    if (frameCount <= 0) return 0;
    // With a duration of 2 s, 0.5 s and 10 frames this is 0.5 * 0.5 * 10 = 2.5, so frame 2.
    const float position = (oneDivision * seconds) * static_cast<float>(frameCount);
    if (!(position > 0.0f)) return 0; // also NaN
    // Tested before the cast, because converting a float too large for int is undefined.
    if (position >= static_cast<float>(frameCount)) return frameCount - 1;
    return std::min(static_cast<int>(position), frameCount - 1);
}

bool MeshAnimator::CanPlay() const {
    const auto* animation = meshAnimation.Get();
    return animation && animation->FrameCount() > 0 && meshFilter.Get() && duration > 0.0f;
}

void MeshAnimator::Show(int frame) {
    auto* filter = meshFilter.Get();
    const auto* animation = meshAnimation.Get();
    if (!filter || !animation || frame < 0 || frame >= animation->FrameCount()) return;
    currentFrame_ = frame;
    auto mesh = animation->Frame(frame);
    // Skips the assignment while several ticks fall on one frame.
    if (filter->GetMesh() != mesh.get()) filter->SetMesh(std::move(mesh));
}

void MeshAnimator::Restart() {
    if (!CanPlay()) return;
    Show(0);
    oneDiv = 1.0f / duration;
    time = engine::Random::Stream("meshanimator").Range(0.0f, duration);
}

void MeshAnimator::Created() {
    // A player created disabled still shows its first frame; an enabled one restarts in Enabled().
    if (!IsEnabled()) Restart();
}

void MeshAnimator::Enabled() { Restart(); }

void MeshAnimator::Tick(float dt) {
    if (!CanPlay()) return;
    // Recomputed each tick, since duration is a public field that may change during play.
    oneDiv = 1.0f / duration;
    // The overshoot is dropped, not carried into the next pass.
    if (time >= duration) time = 0.0f;
    Show(FrameIndex(oneDiv, time, meshAnimation.Get()->FrameCount()));
    time += dt;
}

void MeshAnimator::Validate(engine::ValidationContext& context) {
    // The negated test also catches NaN.
    if (!(duration > 0.0f)) context.Error("duration", "must be > 0; the player stands still");
    if (!meshFilter.Get()) context.Error("meshFilter", "is not set; the player shows nothing");
    if (!meshAnimation.Name().empty() || meshAnimation.Get()) {
        const auto* animation = meshAnimation.Get();
        if (!animation) context.Error("meshAnimation", "'" + meshAnimation.Name() + "' is not a MeshAnimation");
        else if (animation->FrameCount() == 0)
            context.Error("meshAnimation", "'" + animation->Name() + "' has no frames; the player shows nothing");
    }
}

} // namespace MeshAnimator

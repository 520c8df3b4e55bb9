/*
 * Reports what keeps an animation from being shown: either the frame list is empty, or single
 * frames, named by index, have no mesh.
 */
#include "MeshAnimator/MeshAnimation.h"

#include "engine/io/ValidationContext.h"

namespace MeshAnimator {

void MeshAnimation::Validate(engine::ValidationContext& context) {
    if (frames.empty()) {
        context.Error("frames", "has no frames; players of this animation show nothing");
        return;
    }
    for (size_t i = 0; i < frames.size(); ++i)
        if (!frames[i].Get())
            context.Error("frames", "frame " + std::to_string(i) + " ('" + frames[i].Name() + "') is not a mesh");
}

} // namespace MeshAnimator

#pragma once
#include <memory>

#include "engine/timeline/TimelineClipAsset.h"

namespace Bladeway::Runtime::PlayableSystem {

// The designer data of one clip of a CartControlTrack: where the cart stands along its path at
// the clip's start and at its end.
class CartControlAsset final : public engine::TimelineClipAsset {
public:
    float sourcePosition = 0;
    float destinationPosition = 0;

    void Fields(engine::FieldVisitor& f) override {
        f("sourcePosition", sourcePosition);
        f("destinationPosition", destinationPosition);
    }
    // A CartControlBehaviour carrying the two positions; the owner is not used.
    std::unique_ptr<engine::TimelineBehaviour> CreatePlayable(engine::TimelineGraph& graph,
                                                              engine::SceneObject& owner) override;
};

} // namespace Bladeway::Runtime::PlayableSystem

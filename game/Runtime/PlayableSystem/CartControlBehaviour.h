#pragma once
#include "engine/timeline/TimelineClipAsset.h"

namespace Bladeway::Runtime::PlayableSystem {

// Moves the bound path cart linearly from sourcePosition to destinationPosition over its clip
// (positions in the cart's own position units). The cart keeps the last value when the clip ends;
// a binding that is no path cart, or none, changes nothing.
class CartControlBehaviour final : public engine::TimelineBehaviour {
public:
    float sourcePosition = 0;
    float destinationPosition = 0;

    void ProcessFrame(engine::TimelineClipInstance& clip, const engine::TimelineFrameInfo& info,
                      engine::Object* boundObject) override;
};

} // namespace Bladeway::Runtime::PlayableSystem

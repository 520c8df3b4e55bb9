#include "Runtime/PlayableSystem/CartControlBehaviour.h"

#include "engine/camerarig/PathCart.h"
#include "engine/core/Math.h"

namespace Bladeway::Runtime::PlayableSystem {

void CartControlBehaviour::ProcessFrame(engine::TimelineClipInstance& clip, const engine::TimelineFrameInfo& /*info*/,
                                        engine::Object* boundObject) {
    auto* cart = dynamic_cast<engine::PathCart*>(boundObject);
    if (!cart) return;
    const double duration = clip.Duration();
    // A clip of no length is at its end at once.
    const float t = duration > 0.0 ? static_cast<float>(clip.LocalTime() / duration) : 1.0f;
    cart->position = engine::Lerp(sourcePosition, destinationPosition, t);
}

} // namespace Bladeway::Runtime::PlayableSystem

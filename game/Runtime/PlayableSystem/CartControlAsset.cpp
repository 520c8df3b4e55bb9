/*
 * Turns a clip's two stored positions into a new behaviour; the values are copied, so a later
 * change to the asset does not reach a behaviour already made.
 */
#include "Runtime/PlayableSystem/CartControlAsset.h"

#include "Runtime/PlayableSystem/CartControlBehaviour.h"

namespace Bladeway::Runtime::PlayableSystem {

std::unique_ptr<engine::TimelineBehaviour> CartControlAsset::CreatePlayable(engine::TimelineGraph& /*graph*/,
                                                                            engine::SceneObject& /*owner*/) {
    auto behaviour = std::make_unique<CartControlBehaviour>();
    behaviour->sourcePosition = sourcePosition;
    behaviour->destinationPosition = destinationPosition;
    return behaviour;
}

} // namespace Bladeway::Runtime::PlayableSystem

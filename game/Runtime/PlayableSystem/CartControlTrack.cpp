/*
 * Ties the track's type name to its clip asset and to the cart type it binds, in one registry
 * call.
 */
#include "Runtime/PlayableSystem/CartControlTrack.h"

#include "Runtime/PlayableSystem/CartControlAsset.h"
#include "engine/camerarig/PathCart.h"
#include "engine/timeline/TimelineTrackTypes.h"

namespace Bladeway::Runtime::PlayableSystem {

void CartControlTrack::Register() {
    engine::TimelineTrackTypes::RegisterCustom<CartControlAsset, engine::PathCart>(TypeName, "a PathCart");
}

} // namespace Bladeway::Runtime::PlayableSystem

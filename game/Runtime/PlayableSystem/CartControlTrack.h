#pragma once

namespace Bladeway::Runtime::PlayableSystem {

// The timeline track type "CartControlTrack": its clips are CartControlAsset and it binds to an
// engine::PathCart (a scene object bound to it stands for its first PathCart).
class CartControlTrack {
public:
    static constexpr const char* TypeName = "CartControlTrack";
    // Registers the track type with the timeline; call before content loads.
    static void Register();
};

} // namespace Bladeway::Runtime::PlayableSystem

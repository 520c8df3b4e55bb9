#include "engine/slicing/SliceSystem.h"

#include "engine/core/Engine.h"

namespace engine {

void SliceSystem::Request(Sliceable& sliceable, const SlicePlane& plane, Sliceable::Callback callback) {
    requests_.push_back({Ref<Sliceable>(sliceable), plane, std::move(callback)});
}

void SliceSystem::Run(FramePhase phase, float) {
    if (phase != FramePhase::Late || requests_.empty()) return;
    // Requests made by the callbacks below wait for the next frame.
    std::vector<Entry> now;
    now.swap(requests_);
    for (auto& r : now) {
        Sliceable* s = r.sliceable.Get();
        if (!s) continue; // destroyed meanwhile: nothing is made, the callback is dropped
        const SliceResult result = s->Perform(r.plane);
        if (r.callback && r.sliceable) r.callback(result);
    }
}

} // namespace engine

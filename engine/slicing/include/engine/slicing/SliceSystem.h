#pragma once
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/slicing/Sliceable.h"

namespace engine {

class Engine;

// Runs the slices requested through Sliceable::Slice, in FramePhase::Late with order 150 (after
// tweens, before animation), and calls their callbacks.
class SliceSystem final : public EngineSystem {
public:
    static constexpr std::string_view OwningModule = "slicing";
    int Order() const override { return 150; }
    bool RunsIn(FramePhase phase) const override { return phase == FramePhase::Late; }
    void Run(FramePhase phase, float dt) override;
    void Shutdown() override { requests_.clear(); }

    void Request(Sliceable& sliceable, const SlicePlane& plane, Sliceable::Callback callback);
    size_t Pending() const { return requests_.size(); }

private:
    struct Entry {
        Ref<Sliceable> sliceable;
        SlicePlane plane;
        Sliceable::Callback callback;
    };
    std::vector<Entry> requests_;
};

} // namespace engine

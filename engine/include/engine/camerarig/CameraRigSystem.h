#pragma once
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"

namespace engine {

class VirtualCamera;
class CameraBrain;
class PathCart;

// Runs the camera rig after the timelines (FramePhase::Late, order 400): places the path carts,
// updates the virtual cameras, then the brains.
class CameraRigSystem final : public EngineSystem {
public:
    int Order() const override { return 400; }
    bool RunsIn(FramePhase phase) const override { return phase == FramePhase::Late; }
    void Run(FramePhase phase, float dt) override;

    void Add(VirtualCamera& camera);
    void Remove(VirtualCamera& camera);
    void Add(CameraBrain& brain);
    void Remove(CameraBrain& brain);
    void Add(PathCart& cart);
    void Remove(PathCart& cart);
    const std::vector<Ref<VirtualCamera>>& Cameras() const { return cameras_; }
    // Numbers enables of virtual cameras, for ties of priority.
    uint64_t NextActivationStamp() { return ++stamp_; }

private:
    std::vector<Ref<VirtualCamera>> cameras_;
    std::vector<Ref<CameraBrain>> brains_;
    std::vector<Ref<PathCart>> carts_;
    uint64_t stamp_ = 0;
};

} // namespace engine

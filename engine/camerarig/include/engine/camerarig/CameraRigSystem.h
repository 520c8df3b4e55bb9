#pragma once
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"

namespace engine {

class VirtualCamera;
class CameraBrain;
class PathCart;
class Component;

// Runs the camera rig after the timelines (FramePhase::Late, order 400): places the path carts,
// updates the virtual cameras, then the brains.
class CameraRigSystem final : public EngineSystem {
public:
    static constexpr std::string_view OwningModule = "camerarig";
    int Order() const override { return 400; }
    bool RunsIn(FramePhase phase) const override { return phase == FramePhase::Late; }
    void Run(FramePhase phase, float dt) override;

    // The current engine's rig, or null.
    static CameraRigSystem* Current();
    // Adds a member (a virtual camera, brain or cart being enabled) to the current engine's rig and
    // returns the rig; without one, refuses it with one error naming the member and returns null.
    template <class T> static CameraRigSystem* Join(T& member) {
        CameraRigSystem* rig = RigFor(member);
        if (rig) rig->Add(member);
        return rig;
    }
    // Takes a member (being disabled) off the current engine's rig.
    template <class T> static void Leave(T& member) {
        if (CameraRigSystem* rig = Current()) rig->Remove(member);
    }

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
    static CameraRigSystem* RigFor(const Component& member);

    std::vector<Ref<VirtualCamera>> cameras_;
    std::vector<Ref<CameraBrain>> brains_;
    std::vector<Ref<PathCart>> carts_;
    uint64_t stamp_ = 0;
};

} // namespace engine

/*
 * Keeps the lists of enabled carts, virtual cameras and brains and updates them once a frame.
 * Components enter and leave the lists as they are enabled and disabled. Run goes through carts,
 * cameras and then brains, since each group reads what the one before it has just placed.
 */
#include "engine/camerarig/CameraRigSystem.h"

#include <algorithm>

#include "engine/camerarig/CameraBrain.h"
#include "engine/camerarig/PathCart.h"
#include "engine/camerarig/VirtualCamera.h"
#include "engine/core/Check.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {

CameraRigSystem* CameraRigSystem::Current() {
    Engine* e = Engine::TryCurrent();
    return e ? e->FindSystem<CameraRigSystem>() : nullptr;
}

// For members that need the system: its absence is reported against the member, where Current just
// returns null.
CameraRigSystem* CameraRigSystem::RigFor(const Component& member) {
    CameraRigSystem* rig = Current();
    BW_CHECK_OR(rig != nullptr, nullptr, member,
                "the engine has no CameraRigSystem, so nothing updates it; assemble the engine with the camerarig "
                "module");
    return rig;
}

namespace {
template <class T> void AddUnique(std::vector<Ref<T>>& list, T& item) {
    Ref<T> r(&item);
    // A component added twice would otherwise be updated twice in one frame, and its damping or
    // blend would run at double speed.
    if (std::find(list.begin(), list.end(), r) == list.end()) list.push_back(r);
}
// Drops references to destroyed components, then returns a copy, so a component that joins or
// leaves during the loop does not invalidate the iteration.
template <class T> std::vector<Ref<T>> Live(std::vector<Ref<T>>& list) {
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
    return list;
}
} // namespace

void CameraRigSystem::Add(VirtualCamera& camera) { AddUnique(cameras_, camera); }
void CameraRigSystem::Remove(VirtualCamera& camera) { std::erase(cameras_, Ref<VirtualCamera>(&camera)); }
void CameraRigSystem::Add(CameraBrain& brain) { AddUnique(brains_, brain); }
void CameraRigSystem::Remove(CameraBrain& brain) { std::erase(brains_, Ref<CameraBrain>(&brain)); }
void CameraRigSystem::Add(PathCart& cart) { AddUnique(carts_, cart); }
void CameraRigSystem::Remove(PathCart& cart) { std::erase(carts_, Ref<PathCart>(&cart)); }

void CameraRigSystem::Run(FramePhase, float dt) {
    // Carts first: a timeline may have moved them this frame, and cameras ride them.
    for (auto& r : Live(carts_))
        if (PathCart* c = r.Get(); c && c->IsActiveAndEnabled()) c->Place();
    // Cameras that are not shown are updated as well, so a blend or a switch finds their states
    // current.
    for (auto& r : Live(cameras_))
        if (VirtualCamera* c = r.Get(); c && c->IsActiveAndEnabled()) c->UpdateCameraState(dt);
    for (auto& r : Live(brains_))
        if (CameraBrain* b = r.Get(); b && b->IsActiveAndEnabled())
            b->ManualUpdate(b->ignoreTimeScale ? Time::UnscaledDeltaTime() : dt);
}

} // namespace engine

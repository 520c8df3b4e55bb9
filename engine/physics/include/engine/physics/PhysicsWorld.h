#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class CharacterController;
namespace physics_detail {
class World;
}

// The physics world on Bullet, an engine system of the fixed step. Each fixed step, after the
// PhysicsTick hooks: moved transforms are pushed into the world, the world steps once by the fixed
// delta, bodies' poses are written back, then trigger enter/stay/exit are dispatched (collected
// during the step, dispatched after it). The physics module adds it when the engine is
// assembled, before scenes that hold colliders are loaded.
// Static colliders (no body, no mover) cost nothing per step unless something moves near them.
class PhysicsWorld final : public EngineSystem {
public:
    static constexpr std::string_view OwningModule = "physics";
    PhysicsWorld();
    ~PhysicsWorld() override;

    bool RunsIn(FramePhase phase) const override { return phase == FramePhase::FixedStep; }
    void Run(FramePhase phase, float dt) override;
    void Shutdown() override;

    // One step of dt seconds: sync, simulate, write back, dispatch triggers.
    void Step(float dt);

    Vec3 Gravity() const;
    void SetGravity(const Vec3& gravity);
    // 32 × 32 symmetric matrix; every pair collides by default.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    uint32_t LayerCollisionMask(int layer) const;
    bool QueriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

    // For tests and benchmarks: colliders and bodies in the world, trigger overlaps now.
    size_t ColliderCount() const;
    size_t OverlapCount() const;
    // For tests and benchmarks: how many nodes of the broadphase's tree of static colliders a box
    // query from lo to hi tests (after a sync).
    size_t StaticTreeNodesVisited(const Vec3& lo, const Vec3& hi);

    physics_detail::World& Internal() { return *world_; }

private:
    std::unique_ptr<physics_detail::World> world_;
    bool queriesHitTriggers_ = true;
};

} // namespace engine

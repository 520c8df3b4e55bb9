/*
 * Passes the engine's calls on to the inner World, which it owns and which holds the physics
 * state. The frame loop comes in through Run, which steps the world in the fixed-step phase and
 * ignores the others.
 */
#include "engine/physics/PhysicsWorld.h"

#include "physics/World.h"

namespace engine {

PhysicsWorld::PhysicsWorld() : world_(std::make_unique<physics_detail::World>()) {}
// Defined here, where World is a complete type, as unique_ptr needs to delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Run(FramePhase phase, float dt) {
    if (phase == FramePhase::FixedStep) Step(dt);
}

void PhysicsWorld::Step(float dt) { world_->Step(dt); }
void PhysicsWorld::Shutdown() { world_->Shutdown(); }

Vec3 PhysicsWorld::Gravity() const { return world_->Gravity(); }
void PhysicsWorld::SetGravity(const Vec3& gravity) { world_->SetGravity(gravity); }
// The inner matrix records which layers collide, so the flag is negated here and again when read
// back.
void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    world_->SetLayerCollision(layerA, layerB, !ignore);
}
bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    return !world_->LayersCollide(layerA, layerB);
}
uint32_t PhysicsWorld::LayerCollisionMask(int layer) const { return world_->LayerMask(layer); }
size_t PhysicsWorld::ColliderCount() const { return world_->ColliderCount(); }
size_t PhysicsWorld::OverlapCount() const { return world_->OverlapCount(); }
size_t PhysicsWorld::StaticTreeNodesVisited(const Vec3& lo, const Vec3& hi) {
    return world_->StaticNodesVisited(lo, hi);
}

} // namespace engine

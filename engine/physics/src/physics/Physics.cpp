/*
 * Gives game code static calls for queries and physics settings. Each call looks up the current
 * engine's PhysicsWorld anew and gives a fixed answer or does nothing when there is none. Queries
 * turn their trigger option into a plain yes or no, then go to the inner world, which syncs moved
 * objects before it searches. Settings go through PhysicsWorld's own methods instead, and layer
 * numbers are checked here because the layers below do not check them.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Check.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "physics/BulletMath.h"
#include "physics/World.h"

namespace engine {
namespace {

PhysicsWorld* Current() {
    Engine* e = Engine::TryCurrent();
    return e ? e->FindSystem<PhysicsWorld>() : nullptr;
}

// UseGlobal defers to the world's own setting; otherwise triggers count only when the option is
// Collide.
bool HitTriggers(const PhysicsWorld& w, QueryTriggers t) {
    return t == QueryTriggers::UseGlobal ? w.QueriesHitTriggers() : t == QueryTriggers::Collide;
}

// A layer is a bit position in a 32-bit mask, so 31 is the last one that can be shifted to.
bool LayerOk(int layer) { return layer >= 0 && layer < 32; }

} // namespace

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit, int32_t layerMask,
                      QueryTriggers triggers) {
    PhysicsWorld* w = Current();
    return w && w->Internal().Raycast(origin, direction, maxDistance, &hit, layerMask, HitTriggers(*w, triggers));
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int32_t layerMask,
                      QueryTriggers triggers) {
    PhysicsWorld* w = Current();
    // A null hit pointer asks for yes or no only, and World::Raycast then skips filling in a hit.
    return w && w->Internal().Raycast(origin, direction, maxDistance, nullptr, layerMask, HitTriggers(*w, triggers));
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            int32_t layerMask, QueryTriggers triggers) {
    PhysicsWorld* w = Current();
    if (!w) return {};
    return w->Internal().RaycastAll(origin, direction, maxDistance, layerMask, HitTriggers(*w, triggers));
}

bool Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit, float maxDistance,
                         int32_t layerMask, QueryTriggers triggers) {
    PhysicsWorld* w = Current();
    return w &&
           w->Internal().SphereCast(origin, radius, direction, maxDistance, &hit, layerMask, HitTriggers(*w, triggers));
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& position, float radius, int32_t layerMask,
                                              QueryTriggers triggers) {
    PhysicsWorld* w = Current();
    // Written as a negated comparison so that a NaN radius is turned away too.
    if (!w || !(radius > 0)) return {};
    btSphereShape sphere(radius);
    return w->Internal().Overlap(sphere, btTransform(btQuaternion::getIdentity(), physics_detail::ToBt(position)),
                                 layerMask, HitTriggers(*w, triggers));
}

std::vector<Collider*> Physics::OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& orientation,
                                           int32_t layerMask, QueryTriggers triggers) {
    PhysicsWorld* w = Current();
    if (!w || !(halfExtents.x > 0 && halfExtents.y > 0 && halfExtents.z > 0)) return {};
    btBoxShape box(physics_detail::ToBt(halfExtents));
    // A tenth of the smallest half extent, at most 0.04: half extents (0.2, 1, 1) give 0.02, and
    // (1, 1, 1) give 0.04.
    box.setMargin(std::min(0.04f, 0.1f * std::min({halfExtents.x, halfExtents.y, halfExtents.z})));
    return w->Internal().Overlap(box, btTransform(physics_detail::ToBt(orientation), physics_detail::ToBt(center)),
                                 layerMask, HitTriggers(*w, triggers));
}

Vec3 Physics::Gravity() {
    PhysicsWorld* w = Current();
    return w ? w->Gravity() : Vec3(0, -9.81f, 0);
}

void Physics::SetGravity(const Vec3& gravity) {
    if (PhysicsWorld* w = Current()) w->SetGravity(gravity);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    // World::SetLayerCollision keeps only the low five bits, so an unchecked 32 would quietly
    // change layer 0.
    BW_CHECK(LayerOk(layerA) && LayerOk(layerB), "Physics::IgnoreLayerCollision",
             "layers " + std::to_string(layerA) + " and " + std::to_string(layerB) + " must lie in 0..31; ignored");
    if (PhysicsWorld* w = Current()) w->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    PhysicsWorld* w = Current();
    return w && LayerOk(layerA) && LayerOk(layerB) && w->GetIgnoreLayerCollision(layerA, layerB);
}

bool Physics::QueriesHitTriggers() {
    PhysicsWorld* w = Current();
    // Without a world the answer is true.
    return !w || w->QueriesHitTriggers();
}

void Physics::SetQueriesHitTriggers(bool hit) {
    if (PhysicsWorld* w = Current()) w->SetQueriesHitTriggers(hit);
}

void Physics::SyncTransforms() {
    // The queries above sync by themselves. During a step this returns at once.
    if (PhysicsWorld* w = Current()) w->Internal().Sync();
}

} // namespace engine

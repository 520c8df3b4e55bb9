#pragma once
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/QueryTriggers.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

// Static queries on the current engine's PhysicsWorld. A layer mask has bit L set for layer L
// (-1: all layers). Queries see the transforms as they are now (moved objects are synced first).
// Without a PhysicsWorld they find nothing.
class Physics {
public:
    static constexpr int32_t AllLayers = -1;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The closest hit along the ray (dir need not be unit length); of equally close ones, the
    // collider made first (the first hit RaycastAll reports).
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                        int32_t layerMask = AllLayers, QueryTriggers triggers = QueryTriggers::UseGlobal);
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = Infinity,
                        int32_t layerMask = AllLayers, QueryTriggers triggers = QueryTriggers::UseGlobal);
    // Every collider the ray hits, nearest first, one hit each.
    static std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = Infinity,
                                              int32_t layerMask = AllLayers,
                                              QueryTriggers triggers = QueryTriggers::UseGlobal);
    // The first collider a sphere moved along the ray touches (those it starts in are skipped).
    static bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                           float maxDistance = Infinity, int32_t layerMask = AllLayers,
                           QueryTriggers triggers = QueryTriggers::UseGlobal);
    // Colliders touching the sphere or the box (halfExtents, rotated), in a stable order.
    static std::vector<Collider*> OverlapSphere(const Vec3& position, float radius, int32_t layerMask = AllLayers,
                                                QueryTriggers triggers = QueryTriggers::UseGlobal);
    static std::vector<Collider*> OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                             const Quat& orientation = Quat(1, 0, 0, 0), int32_t layerMask = AllLayers,
                                             QueryTriggers triggers = QueryTriggers::UseGlobal);

    static Vec3 Gravity();
    static void SetGravity(const Vec3& gravity);
    // The layer collision matrix: whether colliders on layers a and b collide, trigger and query
    // each other's movers.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    // Pushes moved transforms into the world now (queries and Move do this themselves).
    static void SyncTransforms();
};

} // namespace engine

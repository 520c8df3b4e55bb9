#pragma once
// The physics world's internals on Bullet. Only engine/physics/src/physics includes this header.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Check.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "physics/DynamicsWorld.h"

namespace engine {
class Collider;
class Rigidbody;
class CharacterController;
class PhysicsWorld;
} // namespace engine

namespace engine::physics_detail {

enum class ShapeKind { Box, Sphere, Capsule, Mesh, Box2D, Mover };

// The smallest length of a shape and the smallest mass of a dynamic body: a value below it (or not
// a number) is clamped to it, by the components' Validate at load and by the world for a value set
// in code.
inline constexpr float kMinSize = 0.001f;

// What the broadphase filter and the queries know of a Bullet collision object.
struct Actor {
    int layer = 0;
    bool moving = false;  // belongs to a body or a mover: pairs need at least one such side
    bool dynamic = false; // a simulated (non-kinematic) body
    bool trigger = false;
    bool queryOnly = false;      // hit by queries, never paired (solid 2D boxes)
    const void* group = nullptr; // the body or mover it moves with; no pairs inside one group
    bool isBody = false;
};

// What the pair filter needs of an actor, carried in its broadphase proxy's filter group so that the
// filter decides most pairs without reading the collision object or the record (a world of many
// thousands of static colliders would miss the cache on both for each one near something moving).
// Bullet's own use of the filter words is replaced by the world's filter and query callbacks.
int ProxyFilterGroup(const Actor& a);
constexpr int kProxyActor = 1 << 30; // the group holds the bits below
constexpr int kProxyMoving = 1 << 0;
constexpr int kProxyDynamic = 1 << 1;
constexpr int kProxyTrigger = 1 << 2;
constexpr int kProxyQueryOnly = 1 << 3;
constexpr int kProxyBody = 1 << 4; // a body: its colliders may be on layers of their own
constexpr int kProxyLayerShift = 8;
inline int ProxyLayer(int group) { return (group >> kProxyLayerShift) & 31; }

// The actor a Bullet collision object carries (null for none).
inline Actor* ActorOf(const btCollisionObject* o) { return o ? static_cast<Actor*>(o->getUserPointer()) : nullptr; }

struct BodyRecord;

// A shape parameter set; a collider's shape is rebuilt when it changes.
struct ShapeKey {
    std::array<float, 12> v{};
    bool operator==(const ShapeKey&) const = default;
};

struct ColliderRecord : Actor {
    Collider* collider = nullptr;
    SceneObject* object = nullptr;
    uint64_t serial = 0;
    size_t index = 0; // slot in World::colliders_
    ShapeKind kind = ShapeKind::Box;
    BodyRecord* body = nullptr;                     // owner body (compound child or trigger follower)
    CharacterController* mover = nullptr;           // owner mover (also set on the mover's own record)
    int compoundIndex = -1;                         // child of the body's compound shape
    bool asChild = false;                           // part of the body's compound (not an own object)
    std::vector<std::unique_ptr<btBoxShape>> tiles; // the parts of a long static box's shape
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> mesh;
    std::unique_ptr<btCollisionObject> object3d; // own Bullet object when not a compound child
    btTransform childLocal;                      // pose relative to the body, as a compound child
    ShapeKey key;
    uint64_t syncedVersion = 0;
    bool inBullet = false;
    bool frozen = false;             // bad pose reported; not synced until the pose is sane
    bool dead = false;               // left the world; kept until no event names it
    bool proxyOnly = false;          // static: in the broadphase only, not in the world's object list
    btDbvtNode* solidLeaf = nullptr; // a solid static collider's leaf in World::solidStatics_
    ReportOnce reports;              // its shape's problems and a pose that is not a number, each told once
};

struct BodyRecord : Actor {
    Rigidbody* body = nullptr;
    SceneObject* object = nullptr;
    uint64_t serial = 0;
    size_t index = 0;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;
    std::unique_ptr<btRigidBody> rb;
    std::vector<ColliderRecord*> children; // compound child i is children[i]
    bool dirty = true;                     // compound to rebuild
    bool inBullet = false;
    bool frozen = false;
    uint64_t syncedVersion = 0;
    // Settings the Bullet body was last given, and the mass field they were made from.
    float mass = -1;
    float fieldMass = -1;
    bool kinematic = false;
    bool useGravity = true;
    int32_t constraints = 0;
    Vec3 gravity{0, 0, 0};
    Vec3 pendingAcceleration{0, 0, 0};
    Vec3 pendingAngularAcceleration{0, 0, 0};
    ReportOnce reports; // a mass that is not > 0, a pose that is not a number (until it is again)
};

// An overlap of two colliders, at least one a trigger; a < b by serial.
struct Overlap {
    ColliderRecord* a;
    ColliderRecord* b;
    uint64_t sa, sb;
};

enum class TriggerEventKind { Enter, Stay, Exit };

struct TriggerEvent {
    TriggerEventKind kind;
    ColliderRecord* a;
    ColliderRecord* b;
    uint64_t sa, sb;
    bool forced; // an exit for a collider leaving the world: always delivered
};

class World final : public TransformObserver {
public:
    World();
    ~World() override;

    void TransformChanged(SceneObject& object) override;
    // A collider put under another body (or none) belongs to its new nearest body at the next
    // sync; a collider whose layer changed is filtered by the new layer from the next sync.
    void HierarchyChanged(SceneObject& object) override;
    void LayerChanged(SceneObject& object) override;

    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void AddBody(Rigidbody& b);
    void RemoveBody(Rigidbody& b);

    void Step(float dt);
    void Sync();
    // Brings one collider up to date with its transform and fields.
    void SyncOne(ColliderRecord& r);
    void Shutdown();

    Vec3 Gravity() const { return gravity_; }
    void SetGravity(const Vec3& g);
    uint32_t LayerMask(int layer) const { return layerMasks_[static_cast<size_t>(layer & 31)]; }
    void SetLayerCollision(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const { return (layerMasks_[static_cast<size_t>(a & 31)] >> (b & 31)) & 1u; }

    // Queries: filtered by layer mask and trigger choice.
    bool Raycast(const Vec3& origin, const Vec3& dir, float maxDistance, RaycastHit* hit, int32_t mask, bool triggers);
    std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& dir, float maxDistance, int32_t mask,
                                       bool triggers);
    bool SphereCast(const Vec3& origin, float radius, const Vec3& dir, float maxDistance, RaycastHit* hit, int32_t mask,
                    bool triggers);
    std::vector<Collider*> Overlap(btCollisionShape& shape, const btTransform& pose, int32_t mask, bool triggers);

    uint32_t MoveMover(CharacterController& mover, const Vec3& displacement);

    // Body access for Rigidbody's calls.
    void ApplyPendingVelocity(BodyRecord& b);

    size_t ColliderCount() const { return colliders_.size(); }
    size_t OverlapCount() const { return overlaps_.size(); }
    size_t StaticNodesVisited(const Vec3& lo, const Vec3& hi);

    // Maps a Bullet object (and compound child index) to a collider record.
    static ColliderRecord* ColliderOf(const btCollisionObject* o, int childIndex);

private:
    void ResolveOwners();
    void Resolve(ColliderRecord& r);
    void BuildCollider(ColliderRecord& r);
    void RemoveFromBullet(ColliderRecord& r);
    void IntoStaticTree(btDbvtProxy& proxy);
    void BalanceStaticTree();
    void AddToBullet(ColliderRecord& r);
    bool MakeShape(ColliderRecord& r, const Vec3& scale);
    ShapeKey KeyOf(const ColliderRecord& r) const;
    btTransform PoseOf(const ColliderRecord& r) const;
    void SyncBodyPose(BodyRecord& b);
    void ApplyBodyForces(BodyRecord& b, float dt);
    void RebuildBody(BodyRecord& b);
    void AddBodyToBullet(BodyRecord& b);
    void RemoveBodyFromBullet(BodyRecord& b);
    void ApplyBodySettings(BodyRecord& b, bool force);
    void WriteBack();
    void CollectAndDispatch();
    void Dispatch(std::vector<TriggerEvent>& events);
    void Deliver(const TriggerEvent& e);
    void ForceExits(ColliderRecord& r);
    void FlushDeferredExits();
    bool Live(const ColliderRecord& r) const;
    void DropRecord(ColliderRecord& r);

    // Sweeps of the mover's capsule; returns the hit fraction (1: no hit) and normal.
    float Sweep(const ColliderRecord& mover, btConvexShape& shape, const Vec3& from, const Vec3& to, Vec3& normal,
                Vec3* point = nullptr);
    bool WalkableBelow(const ColliderRecord& mover, const Vec3& contact, const Vec3& centre, float cosLimit);
    Vec3 Recover(const ColliderRecord& mover, btConvexShape& shape, Vec3 pos);
    // The free-space test of a move: the solid colliders that block the mover and whose bounds
    // reach the box every part of the move stays in, gathered once per move. A push-out or sweep
    // whose own bounds reach none of them cannot find anything and is not made.
    void FindMoveCandidates(const ColliderRecord& mover, const btVector3& lo, const btVector3& hi);
    const std::vector<ColliderRecord*>& Moving();
    bool MayTouch(const btConvexShape& shape, const Vec3& from, const Vec3& to) const;
    // The ray test of Raycast: only the nearest hit is wanted, so the walk stops short of it.
    void NearestRay(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& cb);
    uint32_t MoveOnce(ColliderRecord& mover, btConvexShape& shape, Vec3& pos, const Vec3& d, float stepOffset,
                      bool& steepLanding);

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<DynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;

    std::vector<std::unique_ptr<ColliderRecord>> colliders_;
    // Objects of colliders, told of transform changes: a static collider is looked at only after
    // its object moved, so a thousand standing enemies cost nothing per step.
    struct ObjectEntry {
        std::vector<ColliderRecord*> records;
        bool queued = false;
    };
    std::unordered_map<const SceneObject*, ObjectEntry> byObject_;
    std::vector<SceneObject*> moved_;
    std::vector<SceneObject*> movedScratch_;
    std::vector<SceneObject*> reparented_; // objects whose colliders look for their owner again
    // The solid static colliders (their bounds as in the broadphase), apart from the triggers, for
    // the mover's free-space test: thousands of static triggers cost that search nothing.
    btDbvt solidStatics_;
    int solidBalanced_ = 0;
    std::vector<btDbvtVolume> moveCandidates_; // bounds of what the current move may touch
    std::vector<const btDbvtNode*> treeStack_;
    struct RayNode {
        const btDbvtNode* node;
        btScalar entry; // where the ray enters its bounds
    };
    std::vector<RayNode> rayStack_;
    bool candidatesKnown_ = false;        // moveCandidates_ holds the current move's
    std::vector<ColliderRecord*> moving_; // colliders of bodies and movers, checked every sync
    bool movingDirty_ = true;
    std::vector<std::unique_ptr<BodyRecord>> bodies_;
    std::vector<physics_detail::Overlap> overlaps_; // sorted by (sa, sb)
    std::vector<TriggerEvent> deferredExits_;
    // Kept between steps so a step allocates nothing once they have grown.
    std::vector<physics_detail::Overlap> nowScratch_;
    std::vector<TriggerEvent> eventsScratch_;
    std::vector<std::unique_ptr<std::vector<Component*>>> deliverTargets_;
    size_t deliverDepth_ = 0;
    std::vector<std::unique_ptr<ColliderRecord>> deadColliders_; // freed after the dispatch that may name them
    std::vector<std::unique_ptr<BodyRecord>> deadBodies_;
    uint64_t nextSerial_ = 1;
    int restingBalanced_ = 0;
    bool staticTreeGrew_ = false;
    Vec3 gravity_{0, -9.81f, 0};
    std::array<uint32_t, 32> layerMasks_;
    bool structureDirty_ = true;
    bool dispatching_ = false;
    bool shutDown_ = false;
    bool stepping_ = false;
};

} // namespace engine::physics_detail

/*
 * Keeps a record for each collider and body component and mirrors them into Bullet. Changes are
 * mostly flagged or queued as they happen; Sync, run before queries and steps, finds each
 * collider's owner, rebuilds what changed and copies poses in. Step then applies forces,
 * simulates, writes body poses back and turns contacts into trigger events. Handlers of those
 * events may add, remove or disable anything, so removed records are kept until a step ends and
 * pending events are checked again before delivery.
 */
#include "physics/World.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Check.h"
#include "engine/core/Engine.h"
#include "engine/core/HookCall.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "physics/BulletMath.h"
#include "physics/StaticTree.h"

namespace engine::physics_detail {
namespace {

constexpr float kMaxQueryDistance = 100000.0f;

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const Quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

std::string Fmt(const Vec3& v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%g, %g, %g)", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return buf;
}

std::string Fmt(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// Clamps a size to the sane minimum; false when it had to.
bool Sane(float& v) {
    // NaN, infinite, zero and negative sizes all fail here, so even an infinite size becomes the
    // minimum.
    if (std::isfinite(v) && v >= kMinSize) return true;
    v = kMinSize;
    return false;
}

// Pairs in the world's pair cache only when something can come of them: a trigger overlap or a
// contact with a simulated body. Static-static pairs never exist, so static triggers cost nothing
// until something that moves comes near them.
class PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(const World& w) : world_(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const int g0 = p0->m_collisionFilterGroup, g1 = p1->m_collisionFilterGroup;
        // The quick path: for two actors the flags and layers packed in the filter groups settle
        // it without touching either record, unless both move.
        if ((g0 & kProxyActor) && (g1 & kProxyActor)) {
            if ((g0 | g1) & kProxyQueryOnly) return false;
            if (!((g0 | g1) & kProxyMoving)) return false;
            // A follower of a kinematic body or a mover meeting a plain static collider ends here:
            // neither is a trigger and neither is simulated.
            if (!((g0 | g1) & (kProxyTrigger | kProxyDynamic))) return false;
            if (!world_.LayersCollide(ProxyLayer(g0), ProxyLayer(g1))) return false;
            // Only two things that move may share a body or mover.
            if (!(g0 & g1 & kProxyMoving)) return true;
        }
        // The full test on the records, needed when both move, since the groups do not say which
        // body or mover they belong to.
        const Actor* a = ActorOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        const Actor* b = ActorOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        if (!a || !b || a->queryOnly || b->queryOnly) return false;
        if (!a->moving && !b->moving) return false;
        // Colliders under one body or mover never pair with each other.
        if (a->group && a->group == b->group) return false;
        if (!a->trigger && !b->trigger && !a->dynamic && !b->dynamic) return false;
        return world_.LayersCollide(a->layer, b->layer);
    }

private:
    const World& world_;
};

// Weaker than World::Live: a collider that is merely switched off still counts, so an event about
// it can be queued and is judged again at dispatch.
bool ColliderUsable(const ColliderRecord* c) { return c && !c->dead && !c->collider->IsDestroyed(); }

// A static box longer than this on any side is built of tiles (see TiledBox).
constexpr float kLongBox = 128.0f;
constexpr float kTileLength = 64.0f;

// A long static box as a compound of boxes at most kTileLength long that fill it exactly. Bullet's
// closest-point and sweep tests work about the middle of the two shapes' origins: against one box
// kilometres long that is far from where they meet and a float there is too coarse (a mover
// standing on such a floor finds itself a fraction of a millimetre inside it, now and then, and is
// pushed out); against the tile under it the numbers stay small.
std::unique_ptr<btCollisionShape> TiledBox(const Vec3& full, float margin,
                                           std::vector<std::unique_ptr<btBoxShape>>& tiles) {
    int count[3];
    // Each axis is judged by itself. A side of 1000 is cut into ceil(15.625) = 16 tiles of 62.5,
    // while a side of 100 stays whole.
    for (int i = 0; i < 3; ++i) count[i] = full[i] > kLongBox ? static_cast<int>(std::ceil(full[i] / kTileLength)) : 1;
    const Vec3 tile(full.x / static_cast<float>(count[0]), full.y / static_cast<float>(count[1]),
                    full.z / static_cast<float>(count[2]));
    auto compound = std::make_unique<btCompoundShape>(true, count[0] * count[1] * count[2]);
    for (int x = 0; x < count[0]; ++x)
        for (int y = 0; y < count[1]; ++y)
            for (int z = 0; z < count[2]; ++z) {
                // The centre of the tile, counted from the box's centre: of 16 tiles of 62.5 along
                // a side of 1000, the first sits at -500 + 31.25 = -468.75.
                const Vec3 at =
                    -full * 0.5f +
                    tile * (Vec3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)) + Vec3(0.5f));
                // The caller's list owns the tiles and the compound only points at them, so the
                // list must outlive the compound.
                tiles.push_back(std::make_unique<btBoxShape>(ToBt(tile * 0.5f)));
                tiles.back()->setMargin(margin);
                compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(at)), tiles.back().get());
            }
    return compound;
}

} // namespace

// Packs the actor's flags and layer into the proxy's group so that filters need not read the
// record. The group is a copy made when the proxy is created: a later change of flag or layer
// counts only after the object enters Bullet again.
int ProxyFilterGroup(const Actor& a) {
    return kProxyActor | (a.moving ? kProxyMoving : 0) | (a.dynamic ? kProxyDynamic : 0) |
           (a.trigger ? kProxyTrigger : 0) | (a.queryOnly ? kProxyQueryOnly : 0) | (a.isBody ? kProxyBody : 0) |
           ((a.layer & 31) << kProxyLayerShift);
}

// ---------------------------------------------------------------------------------------------

World::World() {
    // Every layer collides with every other until SetLayerCollision clears a bit.
    layerMasks_.fill(0xffffffffu);
    // Bullet's default pools (4,096 manifolds and algorithms) are written through when made,
    // megabytes at every start; a game's scenes need a fraction, and a full pool falls back to
    // the heap.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 256;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    world_->setGravity(ToBt(gravity_));
    // Only active objects get their bounds recomputed each step; static ones are updated when
    // they move (Sync).
    world_->setForceUpdateAllAabbs(false);
    // Room for a busy step's overlaps and moved objects, so steps do not allocate as they grow.
    overlaps_.reserve(64);
    nowScratch_.reserve(64);
    eventsScratch_.reserve(64);
    moved_.reserve(64);
    movedScratch_.reserve(64);
    moveCandidates_.reserve(32);
    treeStack_.reserve(128);
    deliverTargets_.push_back(std::make_unique<std::vector<Component*>>());
    deliverTargets_.back()->reserve(16);
    // The filter reads the layer matrix through this world, so it sees changes at once, but it is
    // not asked again about pairs that already exist.
    filter_ = std::make_unique<PairFilter>(*this);
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
}

// The components may outlive the world, so their record pointers are cleared and a later removal
// finds nothing to do. Colliders go before bodies because taking one out may reach into its body.
// No exits are sent.
World::~World() {
    for (auto& c : colliders_) {
        RemoveFromBullet(*c);
        c->collider->record_ = nullptr;
    }
    for (auto& b : bodies_) {
        RemoveBodyFromBullet(*b);
        b->body->record_ = nullptr;
    }
}

// Ends steps and trigger deliveries. The records stay, so components can still be removed
// afterwards.
void World::Shutdown() { shutDown_ = true; }

void World::TransformChanged(SceneObject& object) {
    auto it = byObject_.find(&object);
    // The flag keeps an object in the list once however often it moves between syncs; Sync clears
    // it when it takes the object up.
    if (it == byObject_.end() || it->second.queued) return;
    it->second.queued = true;
    moved_.push_back(&object);
}

void World::HierarchyChanged(SceneObject& object) {
    if (!byObject_.count(&object)) return;
    // An object may be listed twice. The second Resolve finds the owner unchanged and, with a
    // shape already built, returns at once.
    reparented_.push_back(&object);
}

void World::LayerChanged(SceneObject& object) {
    // Static colliders are looked at only when moved: queue the object like a move.
    TransformChanged(object);
}

// Bullet hands new gravity to awake bodies only, so the loop also sets it on sleeping ones and
// wakes them: what rested under the old gravity may now have to move.
void World::SetGravity(const Vec3& g) {
    BW_CHECK(Finite(g), "PhysicsWorld",
             "gravity " + Fmt(g) + " is not a number; kept " + Fmt(gravity_) + ". Set a finite gravity");
    gravity_ = g;
    world_->setGravity(ToBt(g));
    for (auto& b : bodies_) {
        if (!b->rb) continue;
        if (b->useGravity && !b->kinematic) b->rb->setGravity(ToBt(g));
        b->rb->activate(true);
    }
}

void World::SetLayerCollision(int a, int b, bool collide) {
    a &= 31;
    b &= 31;
    const uint32_t bitB = 1u << b, bitA = 1u << a;
    // The matrix is kept symmetric. Switching off layers 2 and 5 clears bit 5 in mask 2 and bit 2
    // in mask 5; for a layer with itself both references name the same mask.
    auto& ma = layerMasks_[static_cast<size_t>(a)];
    auto& mb = layerMasks_[static_cast<size_t>(b)];
    const uint32_t oldA = ma;
    ma = collide ? (ma | bitB) : (ma & ~bitB);
    mb = collide ? (mb | bitA) : (mb & ~bitA);
    // Because of the symmetry, comparing one of the two masks is enough to see that nothing
    // changed.
    if (ma == oldA) return;
    // Existing pairs were made under the old matrix: re-enter the objects of both layers.
    for (auto& c : colliders_)
        if (c->layer == a || c->layer == b) {
            RemoveFromBullet(*c);
            BuildCollider(*c);
        }
    // Bodies are only marked: RebuildBody takes them out and puts them in again at the next sync,
    // which makes their pairs anew.
    for (auto& body : bodies_)
        if (body->layer == a || body->layer == b) body->dirty = true;
}

// ---- colliders --------------------------------------------------------------------------------

void World::AddCollider(Collider& c) {
    // A second call for a collider that is already registered does nothing.
    if (c.record_) return;
    auto rec = std::make_unique<ColliderRecord>();
    ColliderRecord& r = *rec;
    r.collider = &c;
    r.object = &c.Owner();
    // Serials only grow and are shared with bodies. They give the creation order that settles ties
    // between equal hits and sorts the overlap lists.
    r.serial = nextSerial_++;
    // The record's place in the list, so that DropRecord need not search for it.
    r.index = colliders_.size();
    bool knownShape = true;
    if (dynamic_cast<CharacterController*>(&c)) r.kind = ShapeKind::Mover;
    else if (dynamic_cast<BoxCollider2D*>(&c)) r.kind = ShapeKind::Box2D;
    else if (dynamic_cast<BoxCollider*>(&c)) r.kind = ShapeKind::Box;
    else if (dynamic_cast<SphereCollider*>(&c)) r.kind = ShapeKind::Sphere;
    else if (dynamic_cast<CapsuleCollider*>(&c)) r.kind = ShapeKind::Capsule;
    else if (dynamic_cast<MeshCollider*>(&c)) r.kind = ShapeKind::Mesh;
    else knownShape = false;
    BW_CHECK(knownShape, c, "not a collider shape the physics world knows; use one of the physics module's colliders");
    c.record_ = &r;
    colliders_.push_back(std::move(rec));
    byObject_[r.object].records.push_back(&r);
    // From now on the object reports its moves to this world. Sync depends on that for static
    // colliders, which it does not look at otherwise.
    r.object->SetTransformObserver(this);
    movingDirty_ = true;
    // Built at the next sync (the next step or query), so fields set right after AddComponent
    // count; colliders below a new mover find it then too.
    structureDirty_ = true;
}

void World::RemoveCollider(Collider& c) {
    ColliderRecord* r = c.record_;
    if (!r) return;
    // Out of the world first, exits after: handlers that run in the exits see a consistent world.
    c.record_ = nullptr;
    BodyRecord* body = r->body;
    // This also clears asChild, which is how the rebuild below knows to leave the shape out of the
    // new compound. The owner stays set in the record, as the exits and the rebuild come after.
    RemoveFromBullet(*r);
    if (body) RebuildBody(*body); // the compound must not keep the freed shape
    std::vector<ColliderRecord*> followers;
    if (r->kind == ShapeKind::Mover) {
        auto* mover = static_cast<CharacterController*>(&c);
        // Its followers leave with it and find their owner again at the next sync.
        for (auto& other : colliders_)
            if (other.get() != r && other->mover == mover) {
                RemoveFromBullet(*other);
                other->mover = nullptr;
                other->group = nullptr;
                // Without a shape the follower cannot take the early return in Resolve, so the
                // next sync builds it anew even if its owner turns out the same.
                other->shape.reset();
                followers.push_back(other.get());
            }
        structureDirty_ = true;
    }
    // Set before the exits run, so that nothing a handler sets off can build this collider again
    // or send it an enter.
    r->dead = true;
    DropRecord(*r);
    ForceExits(*r);
    for (ColliderRecord* f : followers) ForceExits(*f);
}

// Takes the record out of the lists without freeing it. The last record fills the gap and gets the
// new index, so removal is quick but the list loses its creation order; code that needs that order
// sorts by serial.
void World::DropRecord(ColliderRecord& r) {
    const size_t i = r.index;
    std::unique_ptr<ColliderRecord> owned = std::move(colliders_[i]);
    if (i + 1 != colliders_.size()) {
        colliders_[i] = std::move(colliders_.back());
        colliders_[i]->index = i;
    }
    colliders_.pop_back();
    movingDirty_ = true;
    if (auto it = byObject_.find(r.object); it != byObject_.end()) {
        auto& list = it->second.records;
        list.erase(std::remove(list.begin(), list.end(), &r), list.end());
        // With its last collider gone the object may be destroyed, so its pointer must also leave
        // both queues. The observer is cleared only if it is still this world.
        if (list.empty()) {
            byObject_.erase(it);
            if (r.object->GetTransformObserver() == this) r.object->SetTransformObserver(nullptr);
            moved_.erase(std::remove(moved_.begin(), moved_.end(), r.object), moved_.end());
            std::erase(reparented_, r.object);
        }
    }
    // Events being dispatched may still point at the record, so it is kept until the end of a
    // step.
    deadColliders_.push_back(std::move(owned));
}

// The strict test, used at dispatch: the collider must also be enabled on an active object.
bool World::Live(const ColliderRecord& r) const {
    return !r.dead && !r.collider->IsDestroyed() && r.collider->IsActiveAndEnabled();
}

void World::Resolve(ColliderRecord& r) {
    BodyRecord* body = nullptr;
    CharacterController* mover = nullptr;
    if (r.kind == ShapeKind::Mover) {
        mover = static_cast<CharacterController*>(r.collider);
    } else {
        // Walks up from the collider's own object, so the nearest owner wins, and a body wins over
        // a mover on the same object. Those without a record are not in the world and are passed
        // over.
        for (SceneObject* o = r.object; o; o = o->Parent()) {
            if (auto* rb = o->GetComponent<Rigidbody>(); rb && rb->record_) {
                body = rb->record_;
                break;
            }
            if (auto* cc = o->GetComponent<CharacterController>(); cc && cc->record_) {
                mover = cc;
                break;
            }
        }
    }
    if (r.shape && body == r.body && mover == r.mover) return;
    // Must run while r.body still names the old owner, since it is the old body's compound that
    // has to give up the shape.
    RemoveFromBullet(r);
    r.body = body;
    r.mover = mover;
    BuildCollider(r);
}

void World::ResolveOwners() {
    // Cleared first, so that a change made while the owners are resolved is kept for the next
    // sync.
    structureDirty_ = false;
    for (size_t i = 0; i < colliders_.size(); ++i) Resolve(*colliders_[i]);
}

// Gathers the numbers the shape is built from. SyncOne compares them with those of the last build,
// which is how edits to plain fields are noticed without any notice from the component.
ShapeKey World::KeyOf(const ColliderRecord& r) const {
    ShapeKey k;
    // The sign is dropped, so mirroring an object does not rebuild its shape.
    const Vec3 s = glm::abs(r.object->LossyScale());
    k.v[0] = s.x;
    k.v[1] = s.y;
    k.v[2] = s.z;
    const Collider& c = *r.collider;
    // The centre moves only the pose, but editing it leaves the transform version alone, so it has
    // to be part of the key.
    k.v[3] = c.center.x;
    k.v[4] = c.center.y;
    k.v[5] = c.center.z;
    switch (r.kind) {
    case ShapeKind::Box: {
        auto& b = static_cast<const BoxCollider&>(c);
        k.v[6] = b.size.x;
        k.v[7] = b.size.y;
        k.v[8] = b.size.z;
        break;
    }
    case ShapeKind::Sphere: k.v[6] = static_cast<const SphereCollider&>(c).radius; break;
    case ShapeKind::Capsule: {
        auto& cap = static_cast<const CapsuleCollider&>(c);
        k.v[6] = cap.radius;
        k.v[7] = cap.height;
        k.v[8] = static_cast<float>(cap.direction);
        break;
    }
    case ShapeKind::Box2D: {
        auto& b = static_cast<const BoxCollider2D&>(c);
        k.v[6] = b.size.x;
        k.v[7] = b.size.y;
        k.v[8] = b.offset.x;
        k.v[9] = b.offset.y;
        break;
    }
    case ShapeKind::Mover: {
        auto& m = static_cast<const CharacterController&>(c);
        k.v[6] = m.radius;
        k.v[7] = m.height;
        break;
    }
    case ShapeKind::Mesh: break;
    }
    return k;
}

btTransform World::PoseOf(const ColliderRecord& r) const {
    const Collider& c = *r.collider;
    if (r.kind == ShapeKind::Mover)
        return btTransform(btQuaternion::getIdentity(), ToBt(r.object->TransformPoint(c.center)));
    Vec3 local = c.center;
    if (r.kind == ShapeKind::Box2D) {
        auto& b = static_cast<const BoxCollider2D&>(c);
        // A 2D box uses its own offset, at z = 0, in place of the shared centre.
        local = Vec3(b.offset, 0.0f);
    }
    return btTransform(ToBt(r.object->Rotation()), ToBt(r.object->TransformPoint(local)));
}

// Builds the Bullet shape with the scale worked into its size, since a Bullet pose carries no
// scale. Bad sizes are clamped with a warning; false comes back only for a mesh that cannot be
// used.
bool World::MakeShape(ColliderRecord& r, const Vec3& scale) {
    const Collider& c = *r.collider;
    std::string warning;
    // Keeps the last message only: a capsule with both a bad radius and a bad height reports the
    // height.
    auto warn = [&](const std::string& field, const std::string& what) { warning = field + " " + what; };
    // The shape goes first because it may point into the mesh and the tiles released after it.
    r.shape.reset();
    r.mesh.reset();
    r.tiles.clear();
    switch (r.kind) {
    case ShapeKind::Box: {
        const Vec3 size = static_cast<const BoxCollider&>(c).size;
        Vec3 full = size * scale;
        bool ok = true;
        // Sane is on the left so that it runs for every axis; the other way round, the first bad
        // axis would leave the later ones unclamped.
        for (int i = 0; i < 3; ++i) ok = Sane(full[i]) && ok;
        if (!ok) warn("size", Fmt(size) + " must be > 0 on every axis; clamped to " + Fmt(full));
        // A tenth of the thinnest side, at most 0.04: a box 0.2 thick gets 0.02, a unit cube 0.04.
        const float margin = std::min(0.04f, 0.1f * std::min({full.x, full.y, full.z}));
        if (!r.body && !r.mover && std::max({full.x, full.y, full.z}) > kLongBox) {
            r.shape = TiledBox(full, margin, r.tiles);
            break;
        }
        auto box = std::make_unique<btBoxShape>(ToBt(full * 0.5f));
        box->setMargin(margin);
        r.shape = std::move(box);
        break;
    }
    case ShapeKind::Sphere: {
        const float radius = static_cast<const SphereCollider&>(c).radius;
        // A sphere cannot be stretched, so the largest scale counts: radius 0.5 under scale (1, 2,
        // 1) becomes 1.
        float rr = radius * std::max({scale.x, scale.y, scale.z});
        if (!Sane(rr)) warn("radius", Fmt(radius) + " must be > 0; clamped to 0.001");
        r.shape = std::make_unique<btSphereShape>(rr);
        break;
    }
    case ShapeKind::Capsule:
    case ShapeKind::Mover: {
        float radius, height;
        int axis = 1;
        if (r.kind == ShapeKind::Capsule) {
            auto& cap = static_cast<const CapsuleCollider&>(c);
            radius = cap.radius;
            height = cap.height;
            axis = cap.direction;
            if (axis < 0 || axis > 2) {
                warn("direction", std::to_string(axis) + " must be 0 (X), 1 (Y) or 2 (Z); using 1");
                axis = 1;
            }
        } else {
            auto& m = static_cast<const CharacterController&>(c);
            radius = m.radius;
            height = m.height;
        }
        // The scales of the two axes across the capsule. The larger one widens the radius, while
        // the height follows the capsule's own axis.
        const float a0 = scale[(axis + 1) % 3], a1 = scale[(axis + 2) % 3];
        float rr = radius * std::max(a0, a1);
        float hh = height * scale[axis];
        if (!Sane(rr)) warn("radius", Fmt(radius) + " must be > 0; clamped to 0.001");
        if (!std::isfinite(hh) || hh < 0) {
            warn("height", Fmt(height) + " must be >= 0; using 0");
            hh = 0;
        }
        // Bullet's capsule height leaves out the round ends. Height 2 with radius 0.5 gives a
        // cylinder of 1; height 0.6 would give -0.4, so it becomes 0 and the capsule is a ball.
        const float cylinder = std::max(0.0f, hh - 2.0f * rr);
        if (axis == 0) r.shape = std::make_unique<btCapsuleShapeX>(rr, cylinder);
        else if (axis == 2) r.shape = std::make_unique<btCapsuleShapeZ>(rr, cylinder);
        else r.shape = std::make_unique<btCapsuleShape>(rr, cylinder);
        break;
    }
    case ShapeKind::Box2D: {
        auto& b = static_cast<const BoxCollider2D&>(c);
        float w = b.size.x * scale.x, h = b.size.y * scale.y;
        if (!Sane(w) || !Sane(h))
            warn("size", "(" + Fmt(b.size.x) + ", " + Fmt(b.size.y) + ") must be > 0; clamped to 0.001");
        // A slab 0.001 thick in z, whatever the object's z scale.
        auto box = std::make_unique<btBoxShape>(btVector3(w * 0.5f, h * 0.5f, 0.0005f));
        box->setMargin(0.0001f);
        r.shape = std::move(box);
        break;
    }
    case ShapeKind::Mesh: {
        const Mesh* mesh = static_cast<const MeshCollider&>(c).mesh.Get();
        size_t triangles = 0;
        if (mesh)
            for (auto& sm : mesh->submeshes) triangles += sm.indices.size() / 3;
        if (!mesh || triangles == 0) {
            r.reports.Warning(c, (mesh ? "mesh '" + mesh->Name() + "' has no triangles" : std::string("no mesh")) +
                                     "; the collider takes no part in physics");
            return false;
        }
        if (Status st = mesh->Check(); !st) {
            r.reports.Warning(c, st.ErrorMessage() + "; the collider takes no part in physics");
            return false;
        }
        r.mesh = std::make_unique<btTriangleMesh>(true, false);
        for (auto& sm : mesh->submeshes)
            for (size_t i = 0; i + 2 < sm.indices.size(); i += 3) {
                const Vec3 p0 = mesh->positions[sm.indices[i]] * scale;
                const Vec3 p1 = mesh->positions[sm.indices[i + 1]] * scale;
                const Vec3 p2 = mesh->positions[sm.indices[i + 2]] * scale;
                r.mesh->addTriangle(ToBt(p0), ToBt(p1), ToBt(p2), false);
            }
        // The shape reads its triangles from r.mesh and does not copy them, so r.mesh must live as
        // long as the shape.
        r.shape = std::make_unique<btBvhTriangleMeshShape>(r.mesh.get(), true, true);
        break;
    }
    }
    if (!warning.empty()) r.reports.Warning(c, warning);
    return true;
}

// Builds the record afresh for the owner set in r.body and r.mover; the caller must have run
// RemoveFromBullet before. The collider ends up as a child of its body's compound, as a collision
// object of its own, or out of Bullet when it has no usable shape or position.
void World::BuildCollider(ColliderRecord& r) {
    if (r.dead) return;
    const Collider& c = *r.collider;
    // These copies of layer, trigger flag, key and version are what SyncOne compares against, so
    // they are taken even when the build fails further down.
    r.layer = r.object->Layer();
    r.trigger = r.kind != ShapeKind::Mover && c.isTrigger;
    // A 2D box that is no trigger can be found by queries, but PairFilter refuses all its pairs.
    r.queryOnly = r.kind == ShapeKind::Box2D && !r.trigger;
    r.moving = r.body || r.mover;
    r.dynamic = false;
    // Only the address matters: PairFilter compares it to tell whether two colliders belong
    // together.
    r.group = r.body ? static_cast<const void*>(r.body) : static_cast<const void*>(r.mover);
    r.key = KeyOf(r);
    r.syncedVersion = r.object->TransformVersion();
    r.asChild = false;
    r.compoundIndex = -1;
    movingDirty_ = true;
    if (!MakeShape(r, glm::abs(r.object->LossyScale()))) return;

    const bool simulated = r.kind != ShapeKind::Box2D;
    // Triggers and 2D boxes under a body are not put into its compound, where they would collide
    // as solid parts. They follow the body as objects of their own.
    if (r.body && !r.trigger && simulated && r.kind != ShapeKind::Mover) {
        if (r.kind == ShapeKind::Mesh) {
            if (!r.body->kinematic) {
                r.reports.Warning(*r.collider, "triangle meshes are static only; left out of the dynamic body on " +
                                                   Quoted(*r.body->object));
                return;
            }
            // A kinematic body carries its mesh as a follower object (below).
        } else {
            r.asChild = true;
            r.inBullet = true;
            // The compound is not touched here. The body is marked, and Sync, which takes up
            // bodies after colliders, builds it once from all the shapes that are ready.
            r.body->dirty = true;
            return;
        }
    }
    r.object3d = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *r.object3d;
    o.setCollisionShape(r.shape.get());
    // Cast to the Actor base before it becomes an untyped pointer, so that colliders and bodies
    // can be read back the same way.
    o.setUserPointer(static_cast<Actor*>(&r));
    int flags = r.moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (r.trigger || r.queryOnly) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    const btTransform pose = PoseOf(r);
    if (!Finite(ToGlm(pose.getOrigin()))) {
        // The version was noted above, so SyncOne tries again only after the object has moved, not
        // at every sync.
        r.frozen = true;
        r.reports.Warning(c, "position is not a number; the collider is frozen", "frozen");
        r.object3d.reset();
        return;
    }
    r.frozen = false;
    r.reports.Forget("frozen");
    o.setWorldTransform(pose);
    o.setInterpolationWorldTransform(pose);
    if (r.moving) {
        // Movers and followers stay awake.
        world_->addCollisionObject(&o, ProxyFilterGroup(r), btBroadphaseProxy::AllFilter);
        o.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Static colliders live in the broadphase only: pairs, queries and sweeps find them there,
        // and the world's per-object passes of each step (bounds, islands, kinematic state) never
        // visit them, so a thousand standing enemies cost nothing until something comes near.
        btVector3 lo, hi;
        r.shape->getAabb(pose, lo, hi);
        btBroadphaseProxy* proxy = broadphase_->createProxy(lo, hi, r.shape->getShapeType(), &o, ProxyFilterGroup(r),
                                                            btBroadphaseProxy::AllFilter, dispatcher_.get());
        o.setBroadphaseHandle(proxy);
        IntoStaticTree(*static_cast<btDbvtProxy*>(proxy));
        o.forceActivationState(ISLAND_SLEEPING);
        // Tells RemoveFromBullet that the world does not know this object and that only the
        // broadphase has to let it go.
        r.proxyOnly = true;
        // Solid static colliders also go into a second tree, without triggers and 2D boxes. Its
        // leaf points back at the record and must be removed along with it.
        if (!r.trigger && !r.queryOnly) r.solidLeaf = solidStatics_.insert(btDbvtVolume::FromMM(lo, hi), &r);
    }
    r.inBullet = true;
}

void World::IntoStaticTree(btDbvtProxy& proxy) {
    // A new proxy starts in the broadphase's tree of moving proxies and would wait a few steps
    // before it is moved to the tree of resting ones, every step colliding the whole moving tree
    // with itself meanwhile. A static collider rests from the start: it goes there at once (its
    // pairs were found when it was made), and the tree is balanced before the next step.
    btDbvtBroadphase& bp = *broadphase_;
    // This stage number stands for the resting list, so the proxy is already where it should be.
    if (proxy.stage == btDbvtBroadphase::STAGECOUNT) return;
    btDbvtProxy*& from = bp.m_stageRoots[proxy.stage];
    // Takes the proxy out of its stage's doubly linked list, where links[0] is the one before and
    // links[1] the one after. With none before it, it was the head, so the head moves on.
    if (proxy.links[0]) proxy.links[0]->links[1] = proxy.links[1];
    else from = proxy.links[1];
    if (proxy.links[1]) proxy.links[1]->links[0] = proxy.links[0];
    // Puts it at the head of the resting list.
    btDbvtProxy*& to = bp.m_stageRoots[btDbvtBroadphase::STAGECOUNT];
    proxy.links[0] = nullptr;
    proxy.links[1] = to;
    if (to) to->links[0] = &proxy;
    to = &proxy;
    // Copied before the leaf is removed, because the old tree takes the leaf node back.
    const btDbvtVolume volume = proxy.leaf->volume;
    bp.m_sets[0].remove(proxy.leaf);
    proxy.leaf = bp.m_sets[1].insert(volume, &proxy);
    proxy.stage = btDbvtBroadphase::STAGECOUNT;
    staticTreeGrew_ = true;
}

void World::BalanceStaticTree() {
    // Rebuilt whole each time it has doubled, so ray tests and sweeps stay logarithmic in it at
    // a cost of a few rebuilds over a scene's life.
    if (!staticTreeGrew_) return;
    staticTreeGrew_ = false;
    const int resting = broadphase_->m_sets[1].m_leaves;
    // After a rebuild at 100 leaves the next comes above 232; a new tree is first rebuilt at 33.
    // The constant keeps small trees from being rebuilt for every few colliders.
    if (resting > 2 * restingBalanced_ + 32) {
        RebuildStaticTree(broadphase_->m_sets[1]);
        restingBalanced_ = resting;
    }
    if (solidStatics_.m_leaves > 2 * solidBalanced_ + 32) {
        RebuildStaticTree(solidStatics_);
        solidBalanced_ = solidStatics_.m_leaves;
    }
}

size_t World::StaticNodesVisited(const Vec3& lo, const Vec3& hi) {
    Sync();
    return StaticTreeNodesVisited(broadphase_->m_sets[1], ToBt(lo), ToBt(hi));
}

// Undoes what BuildCollider put into Bullet. Calling it again, or on a record that never got in,
// does no harm, and it leaves r.body and r.mover for the caller to change.
void World::RemoveFromBullet(ColliderRecord& r) {
    if (r.object3d) {
        if (r.proxyOnly) {
            if (r.solidLeaf) solidStatics_.remove(r.solidLeaf);
            r.solidLeaf = nullptr;
            if (btBroadphaseProxy* bp = r.object3d->getBroadphaseHandle()) {
                // The steps Bullet's own removal takes, done by hand since the world never held
                // the object: first its pairs, then its proxy.
                broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(bp, dispatcher_.get());
                broadphase_->destroyProxy(bp, dispatcher_.get());
                r.object3d->setBroadphaseHandle(nullptr);
            }
        } else {
            world_->removeCollisionObject(r.object3d.get());
        }
        r.object3d.reset();
    }
    r.proxyOnly = false;
    if (r.asChild && r.body) {
        // Its shape is about to change or go: the body leaves Bullet until its compound is rebuilt
        // (at the next sync, or at once by RemoveCollider).
        RemoveBodyFromBullet(*r.body);
        r.body->dirty = true;
    }
    r.asChild = false;
    r.compoundIndex = -1;
    r.inBullet = false;
    // The shape stays until rebuilt; the body's compound may point at it until its own rebuild.
}

// ---- bodies -----------------------------------------------------------------------------------

void World::AddBody(Rigidbody& body) {
    // The body is not in Bullet when this method ends. It is marked dirty, and RebuildBody adds it
    // at the next sync with whatever colliders have found it by then.
    if (body.record_) return;
    auto rec = std::make_unique<BodyRecord>();
    BodyRecord& b = *rec;
    b.body = &body;
    b.object = &body.Owner();
    b.serial = nextSerial_++;
    b.index = bodies_.size();
    b.isBody = true;
    b.moving = true;
    // The body is its own group; BuildCollider gives its colliders the same address, so they never
    // pair with it.
    b.group = &b;
    b.layer = b.object->Layer();
    // Mass and inertia are placeholders until ApplyBodySettings below, and the empty shape stands
    // in until there is a compound.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &b.empty, btVector3(1, 1, 1));
    b.rb = std::make_unique<btRigidBody>(info);
    b.rb->setUserPointer(static_cast<Actor*>(&b));
    // Bullet's damping is off because ApplyBodyForces applies drag itself; with both, a body would
    // be slowed twice.
    b.rb->setDamping(0, 0);
    const btTransform pose(ToBt(b.object->Rotation()), ToBt(b.object->Position()));
    b.rb->setWorldTransform(pose);
    b.rb->setInterpolationWorldTransform(pose);
    b.syncedVersion = b.object->TransformVersion();
    body.record_ = &b;
    bodies_.push_back(std::move(rec));
    // Colliders below find their new owner and the compound is built at the next sync.
    structureDirty_ = true;
    b.dirty = true;
    ApplyBodySettings(b, true);
    ApplyPendingVelocity(b);
}

// Gives the body the velocities stored in its component, such as those RemoveBody saved. Kinematic
// bodies are left alone.
void World::ApplyPendingVelocity(BodyRecord& b) {
    if (!b.rb || b.kinematic) return;
    b.rb->setLinearVelocity(ToBt(b.body->pendingVelocity_));
    b.rb->setAngularVelocity(ToBt(b.body->pendingAngularVelocity_));
}

void World::RemoveBody(Rigidbody& body) {
    BodyRecord* b = body.record_;
    if (!b) return;
    // Saved in the component so that a body taken out and added again goes on at the same speed.
    body.pendingVelocity_ = ToGlm(b->rb->getLinearVelocity());
    body.pendingAngularVelocity_ = ToGlm(b->rb->getAngularVelocity());
    // Out of the world before its colliders' shapes go, exits after.
    RemoveBodyFromBullet(*b);
    body.record_ = nullptr;
    std::vector<ColliderRecord*> attached;
    for (auto& c : colliders_)
        if (c->body == b) {
            RemoveFromBullet(*c);
            // Cleared only after RemoveFromBullet, which still needs the owner. Dropping the shape
            // as well makes the next sync build the collider anew under whatever owner it finds.
            c->body = nullptr;
            c->group = nullptr;
            c->shape.reset();
            attached.push_back(c.get());
        }
    const size_t i = b->index;
    std::unique_ptr<BodyRecord> owned = std::move(bodies_[i]);
    if (i + 1 != bodies_.size()) {
        bodies_[i] = std::move(bodies_.back());
        bodies_[i]->index = i;
    }
    bodies_.pop_back();
    // Kept until the end of a step, like removed colliders.
    deadBodies_.push_back(std::move(owned));
    structureDirty_ = true;
    for (ColliderRecord* c : attached) ForceExits(*c);
}

void World::AddBodyToBullet(BodyRecord& b) {
    // A frozen body stays out of Bullet until SyncBodyPose or a rebuild after it sees a finite
    // position.
    if (b.inBullet || b.frozen) return;
    world_->addRigidBody(b.rb.get(), ProxyFilterGroup(b), btBroadphaseProxy::AllFilter);
    b.inBullet = true;
    if (b.kinematic) b.rb->forceActivationState(DISABLE_DEACTIVATION);
    else b.rb->forceActivationState(ACTIVE_TAG);
}

void World::RemoveBodyFromBullet(BodyRecord& b) {
    if (!b.inBullet) return;
    world_->removeRigidBody(b.rb.get());
    b.inBullet = false;
}

void World::RebuildBody(BodyRecord& b) {
    // Taken before the body leaves Bullet and put back at the end, so a dynamic body moves on
    // through a rebuild. A kinematic one keeps the zero velocity that ApplyBodySettings gives it.
    const btVector3 v = b.rb->getLinearVelocity(), w = b.rb->getAngularVelocity();
    RemoveBodyFromBullet(b);
    b.children.clear();
    for (auto& c : colliders_)
        if (c->body == &b && c->asChild && c->shape) b.children.push_back(c.get());
    // Removals shuffle the collider list, so the children are sorted by creation. Their order here
    // is their index in the compound, which ColliderOf uses to get from a contact back to the
    // collider.
    std::sort(b.children.begin(), b.children.end(),
              [](const ColliderRecord* x, const ColliderRecord* y) { return x->serial < y->serial; });
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
    const btTransform bodyPose(ToBt(b.object->Rotation()), ToBt(b.object->Position()));
    const btTransform inv = bodyPose.inverse();
    for (size_t i = 0; i < b.children.size(); ++i) {
        ColliderRecord& c = *b.children[i];
        // The child's world pose seen from the body; SyncOne compares against it later to tell
        // whether the child itself was moved.
        c.childLocal = inv * PoseOf(c);
        c.compoundIndex = static_cast<int>(i);
        compound->addChildShape(c.childLocal, c.shape.get());
    }
    b.rb->setCollisionShape(b.children.empty() ? static_cast<btCollisionShape*>(&b.empty)
                                               : static_cast<btCollisionShape*>(compound.get()));
    // The body already has its new shape by now, so the old compound can be freed.
    b.compound = std::move(compound);
    b.layer = b.object->Layer();
    b.dirty = false;
    // Must come before the body is added, since mass, flags and filter group are read as it enters
    // the world.
    ApplyBodySettings(b, true);
    AddBodyToBullet(b);
    if (!b.kinematic) {
        b.rb->setLinearVelocity(v);
        b.rb->setAngularVelocity(w);
    }
}

void World::ApplyBodySettings(BodyRecord& b, bool force) {
    Rigidbody& body = *b.body;
    // A step only compares the fields with those last applied: the mass is judged when it or the
    // body's kind changes (content at load already, by Rigidbody::Validate; here what code set).
    float mass = b.mass;
    // NaN is never equal to itself. Without the second test a NaN mass would look new at every
    // step and be warned about each time.
    const bool sameMassField = body.mass == b.fieldMass || (std::isnan(body.mass) && std::isnan(b.fieldMass));
    if (force || !sameMassField || body.isKinematic != b.kinematic) {
        mass = body.mass;
        if (!body.isKinematic && !(std::isfinite(mass) && mass >= kMinSize)) {
            b.reports.Warning(*b.body, "mass " + Fmt(mass) + " must be > 0 on a dynamic body; clamped to 0.001",
                              "mass");
            mass = kMinSize;
        }
        // The field is remembered as written, not as clamped: a mass of -1 is stored here as -1
        // and used as the minimum, so the next step sees no change.
        b.fieldMass = body.mass;
    }
    const bool changed = force || mass != b.mass || body.isKinematic != b.kinematic ||
                         body.useGravity != b.useGravity || body.constraints != b.constraints ||
                         (body.useGravity && b.gravity != gravity_);
    if (!changed) return;
    const bool kindChanged = body.isKinematic != b.kinematic;
    b.mass = mass;
    b.kinematic = body.isKinematic;
    b.dynamic = !b.kinematic;
    b.useGravity = body.useGravity;
    b.constraints = body.constraints;
    b.gravity = gravity_;
    btRigidBody& rb = *b.rb;
    if (kindChanged && b.inBullet && !force) {
        // Pairs depend on whether the body is simulated: enter the world again.
        RemoveBodyFromBullet(b);
        // The kind is already stored and the call is forced, so this branch is not entered again
        // and the rest of the settings are applied while the body is out of Bullet.
        ApplyBodySettings(b, true);
        AddBodyToBullet(b);
        return;
    }
    if (b.kinematic) {
        rb.setCollisionFlags((rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                             ~btCollisionObject::CF_STATIC_OBJECT);
        rb.setMassProps(0, btVector3(0, 0, 0));
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT &
                             ~btCollisionObject::CF_STATIC_OBJECT);
        btVector3 inertia(0, 0, 0);
        if (b.children.empty()) {
            // A solid ball has an inertia of 2/5 m r², which for r = 0.5 is 0.1 m.
            const float i = 0.1f * mass; // a solid ball of radius 0.5
            inertia = btVector3(i, i, i);
        } else {
            // Each child's own inertia (a sphere is a sphere, not its bounding box) for its share of
            // the mass by volume, moved to its offset from the body's origin.
            std::vector<float> volume(b.children.size());
            float total = 0;
            for (size_t i = 0; i < b.children.size(); ++i) {
                btVector3 lo, hi;
                b.children[i]->shape->getAabb(btTransform::getIdentity(), lo, hi);
                const btVector3 e = hi - lo;
                // The floor keeps the total above zero for the division below, even when all the
                // children are flat.
                volume[i] = std::max(1e-9f, e.x() * e.y() * e.z());
                total += volume[i];
            }
            for (size_t i = 0; i < b.children.size(); ++i) {
                const ColliderRecord& c = *b.children[i];
                // With volumes of 3 and 1 and a mass of 8, the children get 6 and 2.
                const float m = mass * volume[i] / total;
                btVector3 own(0, 0, 0);
                c.shape->calculateLocalInertia(m, own);
                const btVector3 d = c.childLocal.getOrigin();
                // The parallel axis rule: a part at offset d adds m times its squared distance
                // from each axis, so an offset along x adds to y and z but not to x.
                inertia += own + m * btVector3(d.y() * d.y() + d.z() * d.z(), d.x() * d.x() + d.z() * d.z(),
                                               d.x() * d.x() + d.y() * d.y());
            }
        }
        rb.setMassProps(mass, inertia);
        // Left over from when the body was kinematic; without this it would never fall asleep.
        if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
    }
    int flags = rb.getFlags();
    // The flag keeps Bullet from giving the body the world's gravity when it is added or when that
    // gravity changes.
    if (b.useGravity) flags &= ~BT_DISABLE_WORLD_GRAVITY;
    else flags |= BT_DISABLE_WORLD_GRAVITY;
    rb.setFlags(flags);
    rb.setGravity(b.useGravity && !b.kinematic ? ToBt(gravity_) : btVector3(0, 0, 0));
    const int32_t k = b.constraints;
    // A factor of 0 stops motion along or about that axis. ApplyBodyForces multiplies by the same
    // factors.
    rb.setLinearFactor(btVector3((k & RigidbodyConstraints::FreezePositionX) ? 0.f : 1.f,
                                 (k & RigidbodyConstraints::FreezePositionY) ? 0.f : 1.f,
                                 (k & RigidbodyConstraints::FreezePositionZ) ? 0.f : 1.f));
    rb.setAngularFactor(btVector3((k & RigidbodyConstraints::FreezeRotationX) ? 0.f : 1.f,
                                  (k & RigidbodyConstraints::FreezeRotationY) ? 0.f : 1.f,
                                  (k & RigidbodyConstraints::FreezeRotationZ) ? 0.f : 1.f));
    rb.updateInertiaTensor();
    rb.activate(true);
}

// Copies the object's transform into Bullet when its version differs from the one last seen.
// WriteBack notes the version after its own writes, so only moves made from outside the simulation
// get through.
void World::SyncBodyPose(BodyRecord& b) {
    if (b.body->IsDestroyed()) return;
    // The layer is part of the proxy's filter group, so a change of layer needs the body to enter
    // Bullet again.
    if (b.object->Layer() != b.layer) b.dirty = true;
    if (b.dirty) RebuildBody(b);
    ApplyBodySettings(b, false);
    btRigidBody& rb = *b.rb;
    const uint64_t v = b.object->TransformVersion();
    if (v != b.syncedVersion) {
        const Vec3 p = b.object->Position();
        const Quat q = b.object->Rotation();
        if (!Finite(p) || !Finite(q)) {
            if (!b.frozen)
                b.reports.Warning(*b.body, "position " + Fmt(p) + " is not a number; the body is frozen", "frozen");
            // Returns below without noting the version, so each later sync looks again until the
            // position is finite, while the warning is given only on the first.
            b.frozen = true;
            RemoveBodyFromBullet(b);
            return;
        }
        if (b.frozen) {
            b.frozen = false;
            b.reports.Forget("frozen");
            AddBodyToBullet(b);
        }
        const btTransform pose(ToBt(q), ToBt(p));
        rb.setWorldTransform(pose);
        rb.setInterpolationWorldTransform(pose);
        // Moves the bounds at once, so a query made before the next step finds the body at its new
        // place.
        if (b.inBullet) world_->updateSingleAabb(&rb);
        if (!b.kinematic) rb.activate(true);
        b.syncedVersion = v;
    }
}

// Turns what was gathered since the last step into velocity, then applies drag, all before Bullet
// moves the body.
void World::ApplyBodyForces(BodyRecord& b, float dt) {
    if (b.kinematic || !b.inBullet || b.body->IsDestroyed()) return;
    btRigidBody& rb = *b.rb;
    const btVector3 lf = rb.getLinearFactor(), af = rb.getAngularFactor();
    btVector3 lin = rb.getLinearVelocity(), ang = rb.getAngularVelocity();
    bool touched = false;
    if (b.pendingAcceleration != Vec3(0)) {
        // An acceleration of 10 over a step of 0.02 adds 0.2, and nothing along a frozen axis. It
        // is cleared afterwards, so it acts for one step only.
        lin += ToBt(b.pendingAcceleration * dt) * lf;
        b.pendingAcceleration = Vec3(0);
        touched = true;
    }
    if (b.pendingAngularAcceleration != Vec3(0)) {
        ang += ToBt(b.pendingAngularAcceleration * dt) * af;
        b.pendingAngularAcceleration = Vec3(0);
        touched = true;
    }
    // Drag leaves sleeping bodies alone; otherwise the activate call below would wake them at
    // every step and no body with drag could rest.
    if (rb.isActive()) {
        if (b.body->drag > 0) {
            // A drag of 2 at a step of 0.02 keeps 0.96 of the speed. The floor of 0 stops a large
            // drag from turning the motion round.
            lin *= std::max(0.0f, 1.0f - b.body->drag * dt);
            touched = true;
        }
        if (b.body->angularDrag > 0) {
            ang *= std::max(0.0f, 1.0f - b.body->angularDrag * dt);
            touched = true;
        }
    }
    if (touched) {
        rb.setLinearVelocity(lin);
        rb.setAngularVelocity(ang);
        rb.activate(true);
    }
}

// Hands the result of the step to the scene objects. Kinematic and sleeping bodies are passed
// over: the first are led by their objects, and the second have not moved.
void World::WriteBack() {
    for (auto& bp : bodies_) {
        BodyRecord& b = *bp;
        if (b.kinematic || !b.inBullet || !b.rb->isActive() || b.body->IsDestroyed()) continue;
        const btTransform& t = b.rb->getWorldTransform();
        const Vec3 p = ToGlm(t.getOrigin());
        const Quat q = ToGlm(t.getRotation());
        const Vec3 v = ToGlm(b.rb->getLinearVelocity());
        if (!Finite(p) || !Finite(q) || !Finite(v)) {
            b.reports.Warning(*b.body,
                              "the simulation gave a position that is not a number; the body is frozen where it was",
                              "frozen");
            b.frozen = true;
            b.rb->setLinearVelocity(btVector3(0, 0, 0));
            b.rb->setAngularVelocity(btVector3(0, 0, 0));
            // The object keeps its last good transform, and the body stays out until that
            // transform is changed from outside.
            RemoveBodyFromBullet(b);
            continue;
        }
        b.object->SetPositionAndRotation(p, q);
        // Read after the write, so that the next sync does not take the simulation's own move for
        // one by the game.
        b.syncedVersion = b.object->TransformVersion();
    }
}

// ---- the step ---------------------------------------------------------------------------------

void World::Sync() {
    // While Bullet is stepping its objects must not be added, removed or moved.
    if (stepping_) return;
    if (structureDirty_) ResolveOwners();
    std::vector<SceneObject*> reparented;
    // Swapped out first, so that objects reparented during the loop wait for the next sync instead
    // of growing the list being walked.
    reparented.swap(reparented_);
    for (SceneObject* o : reparented) {
        auto it = byObject_.find(o);
        if (it == byObject_.end()) continue;
        for (size_t i = 0; i < it->second.records.size(); ++i) Resolve(*it->second.records[i]);
    }
    // Asked for only after the owners are settled, since a new owner changes which colliders count
    // as moving. Those are compared at every sync, whether or not their object reported a move.
    Moving();
    for (size_t i = 0; i < moving_.size(); ++i) SyncOne(*moving_[i]);
    // Static colliders are looked at only when their object was moved.
    // Swapped with a kept list: objects moved while these are looked at wait for the next sync,
    // and neither list gives its storage back.
    movedScratch_.clear();
    movedScratch_.swap(moved_);
    for (SceneObject* o : movedScratch_) {
        auto it = byObject_.find(o);
        if (it == byObject_.end()) continue;
        it->second.queued = false;
        for (size_t i = 0; i < it->second.records.size(); ++i) {
            ColliderRecord* r = it->second.records[i];
            if (r->moving) continue;
            // A moved static collider may have been put under a body or mover.
            Resolve(*r);
            if (!r->moving) SyncOne(*r);
        }
    }
    // Bodies come last because their compounds are built from the shapes made above.
    for (size_t i = 0; i < bodies_.size(); ++i) SyncBodyPose(*bodies_[i]);
    BalanceStaticTree();
}

// The list is rebuilt only after a collider was added, dropped or built again.
const std::vector<ColliderRecord*>& World::Moving() {
    if (movingDirty_) {
        movingDirty_ = false;
        moving_.clear();
        for (auto& c : colliders_)
            if (c->moving) moving_.push_back(c.get());
    }
    return moving_;
}

void World::SyncOne(ColliderRecord& r) {
    const uint64_t v = r.object->TransformVersion();
    {
        if (r.collider->IsDestroyed()) return;
        // Must stay the same rule as in BuildCollider; if the two differed, the collider would be
        // rebuilt at every sync.
        const bool trigger = r.kind != ShapeKind::Mover && r.collider->isTrigger;
        // These changes cannot be made in place: layer and trigger flag are fixed in the proxy's
        // filter group and the key in the shape. A frozen collider gets another try once its
        // object has moved.
        if (r.object->Layer() != r.layer || trigger != r.trigger || !(KeyOf(r) == r.key) ||
            (r.frozen && v != r.syncedVersion)) {
            RemoveFromBullet(r);
            BuildCollider(r);
            return;
        }
        if (v == r.syncedVersion) return;
        r.syncedVersion = v;
        if (r.asChild) {
            BodyRecord& b = *r.body;
            // A dirty body is about to be rebuilt, and that reads the poses of all its children
            // afresh.
            if (b.dirty || !b.compound || r.compoundIndex < 0) return;
            const btTransform bodyPose(ToBt(b.object->Rotation()), ToBt(b.object->Position()));
            const btTransform local = bodyPose.inverse() * PoseOf(r);
            const btVector3 d = local.getOrigin() - r.childLocal.getOrigin();
            const btQuaternion dq = local.getRotation() - r.childLocal.getRotation();
            // When only the body moves, the child's version changes but its local pose stays the
            // same but for rounding. The limit, a shift of 0.00001, keeps the compound from being
            // updated for that.
            if (d.length2() > 1e-10f || dq.length2() > 1e-10f) {
                r.childLocal = local;
                b.compound->updateChildTransform(r.compoundIndex, local, true);
                if (b.inBullet) world_->updateSingleAabb(b.rb.get());
            }
            return;
        }
        if (!r.object3d) return;
        const btTransform pose = PoseOf(r);
        if (!Finite(ToGlm(pose.getOrigin()))) {
            r.reports.Warning(*r.collider, "position is not a number; the collider is frozen", "frozen");
            RemoveFromBullet(r);
            // Set after the removal. The version was noted above, so the collider is tried again
            // when its object next moves.
            r.frozen = true;
            return;
        }
        r.object3d->setWorldTransform(pose);
        r.object3d->setInterpolationWorldTransform(pose);
        world_->updateSingleAabb(r.object3d.get());
        if (r.solidLeaf) {
            // The second tree takes its bounds from the proxy, so this has to follow the update
            // just above.
            const btBroadphaseProxy& p = *r.object3d->getBroadphaseHandle();
            btDbvtVolume bounds = btDbvtVolume::FromMM(p.m_aabbMin, p.m_aabbMax);
            solidStatics_.update(r.solidLeaf, bounds);
        }
    }
}

void World::Step(float dt) {
    if (shutDown_) return;
    Sync();
    bool simulates = false;
    // Forces are applied after Sync, which brings in new bodies and settings, and the same pass
    // notes whether at least one dynamic body is in the world.
    for (size_t i = 0; i < bodies_.size(); ++i) {
        ApplyBodyForces(*bodies_[i], dt);
        simulates = simulates || (bodies_[i]->inBullet && !bodies_[i]->kinematic);
    }
    world_->SetSimulatesBodies(simulates);
    stepping_ = true;
    // With zero substeps Bullet makes a single step of exactly dt, with no time carried over and
    // no interpolated poses.
    world_->stepSimulation(dt, 0, dt);
    stepping_ = false;
    // Proxies that came to rest during the step joined the resting tree too.
    staticTreeGrew_ = true;
    BalanceStaticTree();
    // Poses are written before events go out, so handlers see objects where this step left them.
    WriteBack();
    CollectAndDispatch();
    // Only now does no event or overlap list point at removed records. Those removed between steps
    // also wait until here.
    deadColliders_.clear();
    deadBodies_.clear();
}

// Finds the collider behind a Bullet object. For anything but a body the index is ignored, as it
// may name a mesh triangle or a tile.
ColliderRecord* World::ColliderOf(const btCollisionObject* o, int childIndex) {
    Actor* a = ActorOf(o);
    if (!a) return nullptr;
    if (!a->isBody) return static_cast<ColliderRecord*>(a);
    auto* b = static_cast<BodyRecord*>(a);
    if (b->children.empty()) return nullptr;
    // Without a valid index a body with one child is still clear; with several the answer is null,
    // and callers skip the contact.
    if (childIndex < 0 || childIndex >= static_cast<int>(b->children.size()))
        return b->children.size() == 1 ? b->children[0] : nullptr;
    return b->children[static_cast<size_t>(childIndex)];
}

// Lists the pairs touching now, with at least one trigger in each, and compares them with
// overlaps_ from before to get enter, stay and exit events.
void World::CollectAndDispatch() {
    std::vector<physics_detail::Overlap>& now = nowScratch_;
    now.clear();
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0) continue;
        const Actor* a0 = ActorOf(m->getBody0());
        const Actor* a1 = ActorOf(m->getBody1());
        if (!a0 || !a1 || (!a0->trigger && !a1->trigger)) continue;
        for (int j = 0; j < n; ++j) {
            // Overlapping bounds make a manifold; only points at or below zero distance touch.
            const btManifoldPoint& p = m->getContactPoint(j);
            if (p.getDistance() > 0) continue;
            ColliderRecord* c0 = ColliderOf(m->getBody0(), p.m_index0);
            ColliderRecord* c1 = ColliderOf(m->getBody1(), p.m_index1);
            if (!c0 || !c1 || c0 == c1 || (!c0->trigger && !c1->trigger)) continue;
            // The older collider comes first, so a pair reads the same whichever way Bullet
            // reports it.
            if (c0->serial > c1->serial) std::swap(c0, c1);
            now.push_back({c0, c1, c0->serial, c1->serial});
            // With no body involved, all points of the manifold belong to this one pair. With a
            // body they may lie on different children, so each point is looked at.
            if (!a0->isBody && !a1->isBody) break;
        }
    }
    // Sorting by serial and not by address gives the same order of events from run to run.
    auto less = [](const physics_detail::Overlap& x, const physics_detail::Overlap& y) {
        return x.sa != y.sa ? x.sa < y.sa : x.sb < y.sb;
    };
    std::sort(now.begin(), now.end(), less);
    now.erase(std::unique(now.begin(), now.end(),
                          [](const physics_detail::Overlap& x, const physics_detail::Overlap& y) {
                              return x.sa == y.sa && x.sb == y.sb;
                          }),
              now.end());

    std::vector<TriggerEvent>& events = eventsScratch_;
    events.clear();
    size_t i = 0, j = 0;
    auto usable = [](const physics_detail::Overlap& o) { return ColliderUsable(o.a) && ColliderUsable(o.b); };
    // Both lists are sorted, so one pass finds the differences. With (1,4) and (2,3) before and
    // (2,3) and (2,5) now, it gives exit (1,4), stay (2,3) and enter (2,5).
    while (i < overlaps_.size() || j < now.size()) {
        if (j >= now.size() || (i < overlaps_.size() && less(overlaps_[i], now[j]))) {
            // Overlapping before, not now. A collider destroyed this frame keeps its pair until
            // it leaves the world, which reports the exit.
            if (usable(overlaps_[i]))
                events.push_back(
                    {TriggerEventKind::Exit, overlaps_[i].a, overlaps_[i].b, overlaps_[i].sa, overlaps_[i].sb, false});
            ++i;
        } else if (i >= overlaps_.size() || less(now[j], overlaps_[i])) {
            if (usable(now[j]))
                events.push_back({TriggerEventKind::Enter, now[j].a, now[j].b, now[j].sa, now[j].sb, false});
            ++j;
        } else {
            if (usable(now[j]))
                events.push_back({TriggerEventKind::Stay, now[j].a, now[j].b, now[j].sa, now[j].sb, false});
            ++i;
            ++j;
        }
    }
    // All events are gathered before the first handler runs, because handlers can change
    // overlaps_.
    if (!events.empty()) Dispatch(events);
}

void World::Dispatch(std::vector<TriggerEvent>& events) {
    auto less = [](const physics_detail::Overlap& x, uint64_t sa, uint64_t sb) {
        return x.sa != sa ? x.sa < sa : x.sb < sb;
    };
    dispatching_ = true;
    for (const TriggerEvent& e : events) {
        // Looked up again for each event, by serial, as earlier handlers may have added or removed
        // overlaps. This relies on overlaps_ staying sorted.
        auto it = std::lower_bound(
            overlaps_.begin(), overlaps_.end(), e,
            [&](const physics_detail::Overlap& o, const TriggerEvent& ev) { return less(o, ev.sa, ev.sb); });
        const bool present = it != overlaps_.end() && it->sa == e.sa && it->sb == e.sb;
        switch (e.kind) {
        case TriggerEventKind::Enter:
            // Dropped when a collider was switched off earlier in this dispatch.
            if (present || !Live(*e.a) || !Live(*e.b)) continue;
            // Inserted where the search ended, which keeps the list sorted, and before delivery,
            // so a collider removed by its own enter handler still gets the exit.
            overlaps_.insert(it, {e.a, e.b, e.sa, e.sb});
            break;
        case TriggerEventKind::Stay:
            if (!present || !Live(*e.a) || !Live(*e.b)) continue;
            break;
        case TriggerEventKind::Exit:
            // The pair is gone already when ForceExits took it out earlier, and that exit must not
            // be sent twice.
            if (!present) continue;
            overlaps_.erase(it);
            break;
        }
        Deliver(e);
        // Exits caused by the handlers go out after both sides have heard of this event and before
        // the next one.
        FlushDeferredExits();
    }
    dispatching_ = false;
}

// Tells both sides of a pair, the older collider's object first. Each active component on the
// object hears of the event, not just the collider.
void World::Deliver(const TriggerEvent& e) {
    if (shutDown_) return;
    auto to = [&](ColliderRecord& self, ColliderRecord& other) {
        Collider& otherCollider = *other.collider;
        if (!self.object->ActiveInHierarchy()) return;
        // A snapshot: handlers may add components to the object. A handler may cause another
        // delivery (a collider switched off outside a dispatch), so each depth has its own list.
        if (deliverDepth_ >= deliverTargets_.size())
            deliverTargets_.push_back(std::make_unique<std::vector<Component*>>());
        // The lists are held by pointer, so this reference stays good when a nested delivery adds
        // another list and the outer vector moves.
        std::vector<Component*>& targets = *deliverTargets_[deliverDepth_];
        targets.clear();
        // Counts the depth down on each way out, including the early return below.
        struct Depth {
            size_t& d;
            explicit Depth(size_t& depth) : d(depth) { ++d; }
            ~Depth() { --d; }
        } depth(deliverDepth_);
        for (auto& c : self.object->Components())
            if (!c->IsDestroyed() && c->IsActiveAndEnabled()) targets.push_back(c.get());
        for (Component* c : targets) {
            // Checked again for each component, because an earlier handler in this loop may have
            // destroyed it or switched it off.
            if (c->IsDestroyed() || !c->IsActiveAndEnabled() || !self.object->ActiveInHierarchy()) continue;
            // A handler may destroy either collider (DestroyNow inside a hook is deferred, so
            // both stay in memory): an enter or stay of a destroyed one is not handed on.
            if (e.kind != TriggerEventKind::Exit && (other.collider->IsDestroyed() || self.collider->IsDestroyed()))
                return;
            switch (e.kind) {
            case TriggerEventKind::Enter:
                CallHook(c, "TriggerEntered", [&] { c->TriggerEntered(otherCollider); });
                break;
            case TriggerEventKind::Stay: CallHook(c, "TriggerStayed", [&] { c->TriggerStayed(otherCollider); }); break;
            case TriggerEventKind::Exit: CallHook(c, "TriggerExited", [&] { c->TriggerExited(otherCollider); }); break;
            }
        }
    };
    to(*e.a, *e.b);
    to(*e.b, *e.a);
}

// Ends the overlaps of a collider that leaves the world, without waiting for the next step to
// notice. They are taken from the list before any handler runs, so no later comparison reports
// them again.
void World::ForceExits(ColliderRecord& r) {
    std::vector<TriggerEvent> exits;
    for (size_t i = 0; i < overlaps_.size();) {
        if (overlaps_[i].a == &r || overlaps_[i].b == &r) {
            exits.push_back(
                {TriggerEventKind::Exit, overlaps_[i].a, overlaps_[i].b, overlaps_[i].sa, overlaps_[i].sb, true});
            // Erasing keeps the order, and the index stays put because the next overlap has moved
            // into this place.
            overlaps_.erase(overlaps_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    if (exits.empty()) return;
    if (dispatching_) {
        // Delivered when the event being dispatched has reached both sides.
        deferredExits_.insert(deferredExits_.end(), exits.begin(), exits.end());
        return;
    }
    for (const TriggerEvent& e : exits) Deliver(e);
}

void World::FlushDeferredExits() {
    // Loops because an exit handler may switch off more colliders, whose exits are deferred in
    // turn. Each batch is moved out first, so the list can grow while the batch is delivered.
    while (!deferredExits_.empty()) {
        std::vector<TriggerEvent> batch = std::move(deferredExits_);
        deferredExits_.clear();
        for (const TriggerEvent& e : batch) Deliver(e);
    }
}

} // namespace engine::physics_detail

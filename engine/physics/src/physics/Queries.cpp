// Ray casts, sphere casts and overlap tests on the world.
#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "physics/BulletMath.h"
#include "physics/World.h"

namespace engine::physics_detail {
namespace {

// Which colliders a query may report.
struct QueryFilter {
    // One bit per layer: bit 5 (value 32) lets layer 5 through, and -1 lets every layer through.
    // It is cast to unsigned before shifting so that layer 31 works like the rest.
    int32_t mask;
    bool triggers;
    // Decided from the proxy's own filter group where it can be: a collider on a layer outside
    // the mask is passed over without a look at its shape (a body's colliders may each have a
    // layer of their own, so a body is judged collider by collider).
    bool ProxyOk(const btBroadphaseProxy* proxy) const {
        const int g = proxy->m_collisionFilterGroup;
        if (g & kProxyActor) {
            if (!triggers && (g & kProxyTrigger)) return false;
            // A body passes whatever its layer, because its proxy has one layer for colliders that
            // may have several. ColliderOk settles those once the child that was hit is known.
            return (g & kProxyBody) || ((static_cast<uint32_t>(mask) >> ProxyLayer(g)) & 1u);
        }
        // A group without the actor bit tells nothing, so the record behind the proxy is asked.
        // The layer is left to ColliderOk.
        const Actor* a = ActorOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return a && (triggers || !a->trigger);
    }
    // The exact test, made on the collider that was hit. It also turns away a null record, which
    // ColliderOf gives when it cannot tell which child was hit, and a destroyed collider that has
    // not yet left the world.
    bool ColliderOk(const ColliderRecord* c) const {
        return c && !c->dead && !c->collider->IsDestroyed() &&
               ((static_cast<uint32_t>(mask) >> (c->layer & 31)) & 1u) && (triggers || !c->trigger);
    }
};

// For a compound Bullet passes the child's index in the triangle field. Without shape info -1 goes
// on to ColliderOf, which then accepts only a body with a single child.
int ChildIndex(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

// Serves both ray queries: it gathers all hits unsorted for RaycastAll, or with closestOnly keeps
// just the best one in hits[0].
struct RayAll final : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    btVector3 from, to;
    struct Hit {
        float fraction;
        btVector3 normal;
        ColliderRecord* collider;
    };
    std::vector<Hit> hits;
    bool closestOnly = false;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.ProxyOk(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        ColliderRecord* c = World::ColliderOf(r.m_collisionObject, ChildIndex(r.m_localShapeInfo));
        // Returning the fraction unchanged leaves the ray its full reach, so what lies behind a
        // filtered collider is still found.
        if (!filter.ColliderOk(c)) return m_closestHitFraction;
        // Bullet may give the normal in the object's own space; the object's rotation then turns
        // it into world space.
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (closestOnly) {
            // Of equally near hits the collider made first, as RaycastAll orders them: Bullet
            // reports only hits nearer than the fraction returned, so it is returned a hair above
            // the nearest, and a later hit at the very same fraction still comes.
            if (!hits.empty() && (r.m_hitFraction > hits[0].fraction ||
                                  (r.m_hitFraction == hits[0].fraction && c->serial >= hits[0].collider->serial)))
                return m_closestHitFraction;
            // With a hit at 0.5 from serial 7 followed by one at 0.5 from serial 3, the second
            // gets here and replaces the first. In the other order it is turned away above.
            hits.clear();
            hits.push_back({r.m_hitFraction, n, c});
            m_collisionObject = r.m_collisionObject;
            m_closestHitFraction = std::nextafter(r.m_hitFraction, 2.0f);
            return m_closestHitFraction;
        }
        hits.push_back({r.m_hitFraction, n, c});
        // The fraction is left as it was, so a hit does not shorten the ray and farther colliders
        // are still reported.
        return m_closestHitFraction;
    }
};

// The length must be the distance Prepare clamped and wrote back, since `to` was computed from it.
// A fraction of 0.25 on a length of 40 gives a distance of 10.
RaycastHit MakeHit(const btVector3& from, const btVector3& to, float fraction, const btVector3& normal,
                   ColliderRecord* c, float length) {
    RaycastHit h;
    h.point = ToGlm(from.lerp(to, fraction));
    btVector3 n = normal;
    // A zero normal stays zero, as normalizing it would divide by zero.
    if (n.length2() > 0) n.normalize();
    h.normal = ToGlm(n);
    h.distance = fraction * length;
    h.collider = c->collider;
    return h;
}

struct SphereSweep final : btCollisionWorld::ClosestConvexResultCallback {
    QueryFilter filter;
    ColliderRecord* hit = nullptr;
    SphereSweep(const btVector3& a, const btVector3& b, QueryFilter f) : ClosestConvexResultCallback(a, b), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.ProxyOk(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        ColliderRecord* c = World::ColliderOf(r.m_hitCollisionObject, ChildIndex(r.m_localShapeInfo));
        // Colliders the sphere starts in are not hits.
        if (!filter.ColliderOk(c) || r.m_hitFraction <= 1e-6f) return m_closestHitFraction;
        hit = c;
        // The base class stores point and normal and cuts the sweep back to this hit, so later
        // hits are no farther and `hit` keeps naming the collider that the stored point belongs
        // to.
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

struct OverlapCollect final : btCollisionWorld::ContactResultCallback {
    QueryFilter filter;
    const btCollisionObject* probe;
    std::vector<ColliderRecord*> found;
    OverlapCollect(QueryFilter f, const btCollisionObject* p) : filter(f), probe(p) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.ProxyOk(proxy); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet also makes points for shapes that are near but apart; a positive distance means
        // they do not touch.
        if (cp.getDistance() > 0) return 0;
        // The probe may come as either side of the pair, so the object and its child index must
        // both be taken from the other side.
        const bool probeIs0 = w0->getCollisionObject() == probe;
        ColliderRecord* c = World::ColliderOf(probeIs0 ? w1->getCollisionObject() : w0->getCollisionObject(),
                                              probeIs0 ? index1 : index0);
        if (filter.ColliderOk(c)) found.push_back(c);
        return 0;
    }
};

// Turns a ray into two end points and writes the clamped distance back for the caller. Direction
// (0, 0, 2) from the zero point with an infinite distance gives 100000 and the end point (0, 0,
// 100000), so the direction need not be normalized.
bool Prepare(const Vec3& origin, const Vec3& dir, float& maxDistance, btVector3& from, btVector3& to) {
    const float len = glm::length(dir);
    // The first test catches NaN as well as zero length. The sum of the origin's parts is not
    // finite when any one of them is NaN or infinite, so one test covers all three.
    if (!(len > 0) || !std::isfinite(len) || !std::isfinite(origin.x + origin.y + origin.z)) return false;
    if (std::isnan(maxDistance) || maxDistance <= 0) return false;
    maxDistance = std::min(maxDistance, 100000.0f);
    from = ToBt(origin);
    to = ToBt(origin + dir / len * maxDistance);
    return true;
}

} // namespace

bool World::Raycast(const Vec3& origin, const Vec3& dir, float maxDistance, RaycastHit* hit, int32_t mask,
                    bool triggers) {
    btVector3 from, to;
    if (!Prepare(origin, dir, maxDistance, from, to)) return false;
    // Brings in objects moved or edited since the last step. It must come before the search, or
    // the ray would test old poses.
    Sync();
    RayAll cb;
    cb.filter = {mask, triggers};
    cb.from = from;
    cb.to = to;
    cb.closestOnly = true;
    NearestRay(from, to, cb);
    if (cb.hits.empty()) return false;
    if (hit) *hit = MakeHit(from, to, cb.hits[0].fraction, cb.hits[0].normal, cb.hits[0].collider, maxDistance);
    return true;
}

void World::NearestRay(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& cb) {
    // Bullet's own ray test, with the ray's reach cut back to the nearest hit as hits come: the
    // broadphase's trees are walked nearer child first, and a node whose bounds the ray enters
    // beyond the nearest hit so far (a little slack for equally near ones) is passed over. The
    // bounds test and the test of each collider are Bullet's own, so the hit is the same.
    btVector3 dir = to - from;
    dir.normalize();
    btVector3 inverse;
    unsigned signs[3];
    for (int i = 0; i < 3; ++i) {
        // An axis the ray does not move along gets a huge inverse in place of a division by zero.
        inverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
        signs[i] = inverse[i] < 0;
    }
    // The bounds test works in distances along the unit direction while hits come as fractions of
    // the ray; this length converts one to the other.
    const btScalar length = dir.dot(to - from);
    const btTransform fromPose(btQuaternion::getIdentity(), from), toPose(btQuaternion::getIdentity(), to);
    btScalar reach = length;
    // Tells whether the ray enters a node's bounds within the present reach and sets `at` to the
    // distance where it does, which is negative when the ray starts inside them.
    auto enters = [&](const btDbvtNode* n, btScalar& at) {
        const btVector3 bounds[2] = {n->volume.Mins(), n->volume.Maxs()};
        at = 1;
        return btRayAabb2(from, inverse, signs, bounds, at, 0, reach);
    };
    // The broadphase keeps one tree for moving and one for resting proxies. The reach carries
    // over, so a hit in the first also prunes the second.
    for (const btDbvt& tree : broadphase_->m_sets) {
        if (!tree.m_root) continue;
        btScalar at = 0;
        if (!enters(tree.m_root, at)) continue;
        // The stack is a member so that its storage is reused from ray to ray. A callback must
        // therefore not start another nearest-ray search.
        rayStack_.clear();
        rayStack_.push_back({tree.m_root, at});
        while (!rayStack_.empty()) {
            const auto [n, entry] = rayStack_.back();
            rayStack_.pop_back();
            // The reach may have shrunk since this node was pushed, so its entry distance is
            // compared again.
            if (entry > reach) continue;
            if (n->isleaf()) {
                const auto* proxy = static_cast<const btBroadphaseProxy*>(n->data);
                if (!cb.needsCollision(const_cast<btBroadphaseProxy*>(proxy))) continue;
                const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                btCollisionWorld::rayTestSingle(fromPose, toPose, const_cast<btCollisionObject*>(o),
                                                o->getCollisionShape(), o->getWorldTransform(), cb);
                // A fraction of 0.25 on a ray of length 40 brings the reach down to about 10.0002,
                // the slack being there for equally near colliders.
                if (cb.m_closestHitFraction < 1)
                    reach = std::min(length, cb.m_closestHitFraction * length * (1 + 1e-5f) + 1e-4f);
                continue;
            }
            btScalar at0 = 0, at1 = 0;
            const bool in0 = enters(n->childs[0], at0), in1 = enters(n->childs[1], at1);
            // The nearer child on top, so it is walked first.
            if (in0 && in1 && at0 < at1) {
                rayStack_.push_back({n->childs[1], at1});
                rayStack_.push_back({n->childs[0], at0});
            } else {
                if (in0) rayStack_.push_back({n->childs[0], at0});
                if (in1) rayStack_.push_back({n->childs[1], at1});
            }
        }
    }
}

std::vector<RaycastHit> World::RaycastAll(const Vec3& origin, const Vec3& dir, float maxDistance, int32_t mask,
                                          bool triggers) {
    std::vector<RaycastHit> out;
    btVector3 from, to;
    if (!Prepare(origin, dir, maxDistance, from, to)) return out;
    Sync();
    RayAll cb;
    cb.filter = {mask, triggers};
    cb.from = from;
    cb.to = to;
    // Bullet's full ray test is used here rather than NearestRay, since no hit may cut the ray
    // short.
    world_->rayTest(from, to, cb);
    // One hit per collider, the nearest; nearest first, ties by creation order.
    std::sort(cb.hits.begin(), cb.hits.end(), [](const RayAll::Hit& a, const RayAll::Hit& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction : a.collider->serial < b.collider->serial;
    });
    std::vector<ColliderRecord*> seen;
    for (auto& h : cb.hits) {
        // A mesh can be hit on several triangles. The hits are sorted by now, so the first one
        // seen of a collider is its nearest.
        if (std::find(seen.begin(), seen.end(), h.collider) != seen.end()) continue;
        seen.push_back(h.collider);
        out.push_back(MakeHit(from, to, h.fraction, h.normal, h.collider, maxDistance));
    }
    return out;
}

bool World::SphereCast(const Vec3& origin, float radius, const Vec3& dir, float maxDistance, RaycastHit* hit,
                       int32_t mask, bool triggers) {
    btVector3 from, to;
    if (!Prepare(origin, dir, maxDistance, from, to) || !(radius > 0)) return false;
    Sync();
    btSphereShape sphere(radius);
    SphereSweep cb(from, to, {mask, triggers});
    world_->convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                            btTransform(btQuaternion::getIdentity(), to), cb, 0);
    // Both are asked: a fraction below 1, and a collider that passed the filter.
    if (!cb.hasHit() || !cb.hit) return false;
    if (hit) {
        RaycastHit h;
        h.point = ToGlm(cb.m_hitPointWorld);
        btVector3 n = cb.m_hitNormalWorld;
        if (n.length2() > 0) n.normalize();
        h.normal = ToGlm(n);
        // This is how far the sphere's centre travels before it touches, not the distance from the
        // origin to the touched point.
        h.distance = cb.m_closestHitFraction * maxDistance;
        h.collider = cb.hit->collider;
        *hit = h;
    }
    return true;
}

std::vector<Collider*> World::Overlap(btCollisionShape& shape, const btTransform& pose, int32_t mask, bool triggers) {
    Sync();
    // The probe is never added to the world; contactTest takes its bounds from the shape and pose
    // set here.
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose);
    OverlapCollect cb({mask, triggers}, &probe);
    world_->contactTest(&probe, cb);
    std::sort(cb.found.begin(), cb.found.end(),
              [](const ColliderRecord* a, const ColliderRecord* b) { return a->serial < b->serial; });
    // A collider is found once per contact point. unique drops only equal neighbours, so the sort
    // must come first; it also puts the result in creation order.
    cb.found.erase(std::unique(cb.found.begin(), cb.found.end()), cb.found.end());
    std::vector<Collider*> out;
    out.reserve(cb.found.size());
    for (ColliderRecord* c : cb.found) out.push_back(c->collider);
    return out;
}

} // namespace engine::physics_detail

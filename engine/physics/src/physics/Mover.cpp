// The kinematic capsule mover: sweeps, sliding, steps and slopes.
#include <cmath>

#include "engine/core/Check.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "physics/BulletMath.h"
#include "physics/World.h"

namespace engine::physics_detail {
namespace {

// What stops the mover: solid colliders its layer collides with, not its own.
bool Blocks(const World& w, const ColliderRecord& mover, const Actor* a) {
    return a && !a->trigger && !a->queryOnly && !(a->group && a->group == mover.group) &&
           w.LayersCollide(mover.layer, a->layer);
}
bool BlocksCollider(const World& w, const ColliderRecord& mover, const ColliderRecord* c) {
    return c && !c->dead && !c->collider->IsDestroyed() && !c->trigger && w.LayersCollide(mover.layer, c->layer);
}

struct MoverSweep final : btCollisionWorld::ClosestConvexResultCallback {
    const World& world;
    const ColliderRecord& mover;
    btVector3 dir;
    MoverSweep(const World& w, const ColliderRecord& m, const btVector3& a, const btVector3& b)
        : ClosestConvexResultCallback(a, b), world(w), mover(m), dir((b - a).normalized()) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Blocks(world, mover, ActorOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        if (!BlocksCollider(world, mover, World::ColliderOf(r.m_hitCollisionObject, index)))
            return m_closestHitFraction;
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Surfaces the move runs along or away from do not stop it.
        if (n.dot(dir) > -1e-4f) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

struct MoverPenetration final : btCollisionWorld::ContactResultCallback {
    const World& world;
    const ColliderRecord& mover;
    const btCollisionObject* probe;
    btVector3 push{0, 0, 0};
    MoverPenetration(const World& w, const ColliderRecord& m, const btCollisionObject* p)
        : world(w), mover(m), probe(p) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Blocks(world, mover, ActorOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        const float d = cp.getDistance();
        if (d >= -1e-4f) return 0;
        const bool probeIs0 = w0->getCollisionObject() == probe;
        const ColliderRecord* c = World::ColliderOf(probeIs0 ? w1->getCollisionObject() : w0->getCollisionObject(),
                                                    probeIs0 ? index1 : index0);
        if (!BlocksCollider(world, mover, c)) return 0;
        // The normal points from the second object to the first.
        const btVector3 n = probeIs0 ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        const btVector3 along = n * -d;
        for (int i = 0; i < 3; ++i)
            if (std::fabs(along[i]) > std::fabs(push[i])) push[i] = along[i];
        return 0;
    }
};

struct MoverRay final : btCollisionWorld::ClosestRayResultCallback {
    const World& world;
    const ColliderRecord& mover;
    MoverRay(const World& w, const ColliderRecord& m, const btVector3& a, const btVector3& b)
        : ClosestRayResultCallback(a, b), world(w), mover(m) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Blocks(world, mover, ActorOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)));
    }
};

} // namespace

bool World::WalkableBelow(const ColliderRecord& mover, const Vec3& contact, const Vec3& centre, float cosLimit) {
    // A sweep that lands on an edge reports the edge's slanted normal; the surface just beyond the
    // contact, away from the capsule's axis, tells whether it can be stood on.
    Vec3 outward(contact.x - centre.x, 0, contact.z - centre.z);
    if (glm::length(outward) > 1e-6f) outward = glm::normalize(outward) * 0.02f;
    const Vec3 from = contact + outward + Vec3(0, 0.05f, 0);
    const Vec3 to = from - Vec3(0, 0.1f, 0);
    MoverRay cb(*this, mover, ToBt(from), ToBt(to));
    world_->rayTest(ToBt(from), ToBt(to), cb);
    if (!cb.hasHit()) return false;
    btVector3 n = cb.m_hitNormalWorld;
    if (n.length2() > 0) n.normalize();
    return n.y() >= cosLimit;
}

void World::FindMoveCandidates(const ColliderRecord& mover, const btVector3& lo, const btVector3& hi) {
    moveCandidates_.clear();
    const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
    // Solid static colliders, from their own tree.
    if (solidStatics_.m_root) {
        treeStack_.clear();
        treeStack_.push_back(solidStatics_.m_root);
        while (!treeStack_.empty()) {
            const btDbvtNode* n = treeStack_.back();
            treeStack_.pop_back();
            if (!Intersect(n->volume, box)) continue;
            if (n->isinternal()) {
                treeStack_.push_back(n->childs[0]);
                treeStack_.push_back(n->childs[1]);
            } else if (Blocks(*this, mover, static_cast<const ColliderRecord*>(n->data))) {
                moveCandidates_.push_back(n->volume);
            }
        }
    }
    // What moves (or rests after moving): bodies, movers and the colliders that follow them, by
    // their bounds in the broadphase.
    auto add = [&](const btCollisionObject& o, const Actor& a) {
        const auto* proxy = static_cast<const btDbvtProxy*>(o.getBroadphaseHandle());
        if (proxy && proxy->leaf && Intersect(proxy->leaf->volume, box) && Blocks(*this, mover, &a))
            moveCandidates_.push_back(proxy->leaf->volume);
    };
    for (const auto& b : bodies_)
        if (b->inBullet) add(*b->rb, *b);
    for (const ColliderRecord* c : Moving())
        if (c->object3d && c->inBullet) add(*c->object3d, *c);
    candidatesKnown_ = true;
}

bool World::MayTouch(const btConvexShape& shape, const Vec3& from, const Vec3& to) const {
    if (!candidatesKnown_) return true;
    if (moveCandidates_.empty()) return false;
    // The bounds of the shape over the whole sweep, widened by more than the distance within which
    // Bullet's sweeps count a touch (1 mm): a collider whose bounds lie outside them cannot be hit.
    btVector3 lo, hi, lo2, hi2;
    shape.getAabb(btTransform(btQuaternion::getIdentity(), ToBt(from)), lo, hi);
    shape.getAabb(btTransform(btQuaternion::getIdentity(), ToBt(to)), lo2, hi2);
    lo.setMin(lo2);
    hi.setMax(hi2);
    const btVector3 slack(0.002f, 0.002f, 0.002f);
    const btDbvtVolume box = btDbvtVolume::FromMM(lo - slack, hi + slack);
    for (const btDbvtVolume& v : moveCandidates_)
        if (Intersect(v, box)) return true;
    return false;
}

float World::Sweep(const ColliderRecord& mover, btConvexShape& shape, const Vec3& from, const Vec3& to, Vec3& normal,
                   Vec3* point) {
    if (glm::length(to - from) < 1e-7f) return 1.0f;
    if (!MayTouch(shape, from, to)) return 1.0f;
    const btVector3 a = ToBt(from), b = ToBt(to);
    MoverSweep cb(*this, mover, a, b);
    world_->convexSweepTest(&shape, btTransform(btQuaternion::getIdentity(), a),
                            btTransform(btQuaternion::getIdentity(), b), cb, 0);
    if (!cb.hasHit()) return 1.0f;
    btVector3 n = cb.m_hitNormalWorld;
    if (n.length2() > 0) n.normalize();
    normal = ToGlm(n);
    if (point) *point = ToGlm(cb.m_hitPointWorld);
    return cb.m_closestHitFraction;
}

Vec3 World::Recover(const ColliderRecord& mover, btConvexShape& shape, Vec3 pos) {
    if (!MayTouch(shape, pos, pos)) return pos;
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    for (int i = 0; i < 4; ++i) {
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(pos)));
        MoverPenetration cb(*this, mover, &probe);
        world_->contactTest(&probe, cb);
        if (cb.push.length2() < 1e-10f) break;
        pos += ToGlm(cb.push);
    }
    return pos;
}

uint32_t World::MoveOnce(ColliderRecord& r, btConvexShape& shape, Vec3& pos, const Vec3& d, float stepOffset,
                         bool& steepLanding) {
    auto& cc = static_cast<CharacterController&>(*r.collider);
    const Vec3 up(0, 1, 0);
    const float skin = std::max(0.0f, cc.skinWidth);
    const float cosLimit = std::cos(glm::radians(std::clamp(cc.slopeLimit, 0.0f, 90.0f)));
    uint32_t flags = CollisionFlags::None;
    const float vertical = d.y;
    const Vec3 horizontal(d.x, 0, d.z);
    const float stepUp = glm::length(horizontal) > 1e-6f ? std::max(0.0f, stepOffset) : 0.0f;
    Vec3 n(0);
    const auto& capsule = static_cast<const btCapsuleShape&>(shape);
    const float footStart = pos.y - capsule.getHalfHeight() - capsule.getRadius();

    // Up: the step height (to climb small steps) and any upward part of the move.
    float wentUp = 0;
    const float upWanted = stepUp + std::max(vertical, 0.0f);
    if (upWanted > 0) {
        const float f = Sweep(r, shape, pos, pos + up * upWanted, n);
        wentUp = f < 1 ? std::max(0.0f, f * upWanted - skin) : upWanted;
        pos += up * wentUp;
        if (f < 1 && vertical > 0) flags |= CollisionFlags::Above;
    }

    // Along: slide over what is hit, at most a few times.
    Vec3 rest = horizontal;
    for (int i = 0; i < 4 && glm::length(rest) > 1e-6f; ++i) {
        const float len = glm::length(rest);
        const Vec3 dir = rest / len;
        const float f = Sweep(r, shape, pos, pos + rest, n);
        if (f >= 1) {
            pos += rest;
            break;
        }
        const float moved = std::max(0.0f, f * len - skin);
        pos += dir * moved;
        if (n.y < -cosLimit) {
            flags |= CollisionFlags::Above;
        } else if (n.y < cosLimit) {
            // Too steep to walk up: a wall, slid along horizontally.
            flags |= CollisionFlags::Sides;
            Vec3 flat(n.x, 0, n.z);
            if (glm::length(flat) > 1e-6f) n = glm::normalize(flat);
        }
        const Vec3 left = dir * (len - moved);
        rest = left - n * glm::dot(left, n);
        if (glm::dot(rest, horizontal) <= 0) break;
    }

    // Down: back from the step and any downward part of the move.
    const float stepPart = std::min(wentUp, stepUp);
    const float downWanted = stepPart + std::max(-vertical, 0.0f);
    if (downWanted > 0) {
        Vec3 contact(0);
        const float f = Sweep(r, shape, pos, pos - up * downWanted, n, &contact);
        if (f < 1) {
            pos -= up * std::max(0.0f, f * downWanted - skin);
            // Ground when the sweep's own contact is walkable. Otherwise an edge counts as ground
            // when the surface beyond it is walkable and no higher than a step from where the
            // move began (only then is the extra ray cast).
            const bool walkable = n.y >= cosLimit;
            const bool edge = !walkable && n.y > 0 && contact.y - footStart <= stepOffset + skin &&
                              WalkableBelow(r, contact, pos, cosLimit);
            if (walkable || edge) {
                flags |= CollisionFlags::Below;
            } else {
                flags |= CollisionFlags::Sides;
                if (stepPart > 0) steepLanding = true;
            }
        } else {
            pos -= up * downWanted;
        }
    }
    return flags;
}

uint32_t World::MoveMover(CharacterController& cc, const Vec3& d) {
    ColliderRecord* r = cc.record_;
    if (!r) return CollisionFlags::None;
    BW_CHECK_OR(std::isfinite(d.x) && std::isfinite(d.y) && std::isfinite(d.z), CollisionFlags::None, cc,
                "Move by a displacement that is not a number; ignored. Move by a finite displacement");
    // The world as of the last sync (a step or a query), with this mover where its transform is
    // now; a full sync per move would look at every static collider again.
    if (structureDirty_ || !r->shape) Sync();
    else SyncOne(*r);
    if (!r->shape || r->dead || r->frozen) return CollisionFlags::None;
    auto& shape = static_cast<btConvexShape&>(*r->shape);
    const Vec3 start = ToGlm(PoseOf(*r).getOrigin());
    // The free-space test: one search for what the whole move could reach. Every part of the move
    // stays within the capsule's bounds at the start widened by the horizontal length every way
    // (slides turn the rest of it, up or down a slope too, never lengthen it), raised by the step
    // and any upward part, lowered by the step and any downward part.
    const float reach = glm::length(Vec3(d.x, 0, d.z));
    const float up = std::max(0.0f, cc.stepOffset) + std::max(d.y, 0.0f) + reach;
    const float down = std::max(0.0f, cc.stepOffset) + std::max(-d.y, 0.0f) + reach;
    auto findCandidates = [&](const Vec3& at) {
        btVector3 lo, hi;
        shape.getAabb(btTransform(btQuaternion::getIdentity(), ToBt(at)), lo, hi);
        const btVector3 slack(0.005f, 0.005f, 0.005f);
        FindMoveCandidates(*r, lo - btVector3(reach, down, reach) - slack, hi + btVector3(reach, up, reach) + slack);
    };
    findCandidates(start);
    Vec3 pos = Recover(*r, shape, start);
    if (pos != start) findCandidates(pos);
    const Vec3 origin = pos;
    bool steep = false;
    uint32_t flags = MoveOnce(*r, shape, pos, d, cc.stepOffset, steep);
    if (steep) {
        // The step lifted it onto a slope it may not climb: move again without stepping.
        pos = origin;
        steep = false;
        flags = MoveOnce(*r, shape, pos, d, 0.0f, steep);
    }
    candidatesKnown_ = false;
    const Vec3 delta = pos - start;
    r->object->SetPosition(r->object->Position() + delta);
    r->syncedVersion = r->object->TransformVersion();
    if (r->object3d) {
        const btTransform pose = PoseOf(*r);
        r->object3d->setWorldTransform(pose);
        r->object3d->setInterpolationWorldTransform(pose);
        world_->updateSingleAabb(r->object3d.get());
    }
    const float dt = Time::InFixedStep() ? Time::FixedDeltaTime() : Time::DeltaTime();
    cc.velocity_ = dt > 0 ? delta / dt : Vec3(0);
    cc.lastFlags_ = flags;
    return flags;
}

} // namespace engine::physics_detail

// The "sim" benchmark scene, through the engine and as a plain Bullet loop.
#include "engine/physics/SimScene.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "physics/BulletMath.h"
#include "physics/World.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

constexpr float kSpeed = 10.0f;
constexpr float kSideSpeed = 3.0f;
constexpr float kGravity = -9.81f;
constexpr float kRadius = 0.4f;
constexpr float kHeight = 1.8f; // 1.0 of cylinder between two caps of 0.4
// Gap left between the capsule and a surface, so that a sweep does not start in contact.
constexpr float kSkin = 0.02f;
constexpr float kStep = 0.3f;
constexpr float kEnemyRadius = 0.5f;
constexpr float kDt = 1.0f / 60.0f;

// Enemy positions: uniform on a lane 8 m wide over the course, seed 12345 (splitmix64, so both
// versions and every platform place them alike).
std::vector<Vec3> EnemyPositions(int n, float length) {
    // The state is local and restarts on each call, so equal n and length give equal positions in
    // both versions.
    uint64_t state = 12345;
    auto next01 = [&] {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53 to scale
        // them to the unit range.
        return static_cast<float>(static_cast<double>(z >> 11) / 9007199254740992.0);
    };
    std::vector<Vec3> out;
    out.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // x is drawn before z; swapping the two draws would change the whole layout.
        const float x = -4.0f + 8.0f * next01();
        const float z = length * next01();
        // The centre is one radius up, so each sphere touches the floor plane at y = 0.
        out.emplace_back(x, kEnemyRadius, z);
    }
    return out;
}

// Distance covered at kSpeed in that many 1/60 s frames: 600 frames give 100.
float CourseLength(int frames) { return kSpeed * static_cast<float>(frames) / 60.0f; }

Vec3 Displacement(int frame) {
    const float t = static_cast<float>(frame) * kDt;
    // Gravity acts here as a constant fall speed, not an acceleration: y is -9.81 / 60, about
    // -0.1635, in each frame. Only the sideways part depends on the frame number.
    return (Vec3(kSideSpeed * std::sin(t), 0, kSpeed) + Vec3(0, kGravity, 0)) * kDt;
}

// Keeps the run with the lowest mean frame time. The percentiles and hits come from that same run
// rather than being mixed across runs. Sorts frameUs in place, so the frame order is lost for the
// kept run.
void Summarise(std::vector<double>& frameUs, SimSceneResult& best, bool& have, int hits, const SimSceneOptions& o) {
    double total = 0;
    for (double v : frameUs) total += v;
    const double perFrame = total / static_cast<double>(std::max<size_t>(1, frameUs.size()));
    if (have && perFrame >= best.perFrameUs) return;
    have = true;
    std::sort(frameUs.begin(), frameUs.end());
    auto pct = [&](double p) {
        if (frameUs.empty()) return 0.0;
        // Nearest rank by rounding: for 600 frames p50 is index 300 (299.5 + 0.5) and p99 is index
        // 593 (593.01 + 0.5, cut down).
        const size_t i = std::min(frameUs.size() - 1, static_cast<size_t>(p * static_cast<double>(frameUs.size() - 1) + 0.5));
        return frameUs[i];
    };
    best.enemies = o.enemies;
    best.frames = o.frames;
    best.perFrameUs = perFrame;
    best.p50Us = pct(0.5);
    best.p99Us = pct(0.99);
    best.hits = hits;
}

// Sits on each enemy and adds to one counter shared by the run. The counter must outlive the
// engine, so it is declared outside the engine's block.
class HitCounter final : public Component {
public:
    int* hits = nullptr;
    void TriggerEntered(Collider&) override { ++*hits; }
};

// Moves the controller from the physics tick. It counts its own ticks, so the path follows the
// number of ticks run, not the number of rendered frames.
class Runner final : public Component {
public:
    CharacterController* mover = nullptr;
    int frame = 0;
    void PhysicsTick(float) override { mover->Move(Displacement(frame++)); }
};

} // namespace

SimSceneResult RunSimSceneEngine(const SimSceneOptions& o) {
    SimSceneResult best;
    bool have = false;
    const float length = CourseLength(o.frames);
    const std::vector<Vec3> enemies = EnemyPositions(o.enemies, length);
    for (int run = 0; run < std::max(1, o.runs); ++run) {
        int hits = 0;
        std::vector<double> frameUs;
        frameUs.reserve(static_cast<size_t>(o.frames));
        {
            // A fresh engine for each run, so no contacts or positions carry over. Building it and
            // tearing it down both fall outside the timed part.
            Engine engine;
            engine.AddSystem<PhysicsWorld>();
            SceneObject& floor = engine.CreateObject("Floor");
            // The box is 1 thick and centred at -0.5, which puts its top at y = 0. It reaches 10
            // past both ends of the course.
            floor.SetPosition(Vec3(0, -0.5f, length / 2));
            floor.AddComponent<BoxCollider>().size = Vec3(20, 1, length + 20);
            for (size_t i = 0; i < enemies.size(); ++i) {
                SceneObject& e = engine.CreateObject("Enemy");
                e.SetPosition(enemies[i]);
                auto& s = e.AddComponent<SphereCollider>();
                s.radius = kEnemyRadius;
                // Triggers report the overlap without blocking the runner, so it can pass through
                // the enemies.
                s.isTrigger = true;
                e.AddComponent<HitCounter>().hits = &hits;
            }
            SceneObject& runnerObject = engine.CreateObject("Runner");
            // The capsule's centre is half its height above this point, so its lower end starts
            // one skin width above the floor.
            runnerObject.SetPosition(Vec3(0, kSkin, 0));
            auto& mover = runnerObject.AddComponent<CharacterController>();
            mover.radius = kRadius;
            mover.height = kHeight;
            mover.center = Vec3(0, kHeight / 2, 0);
            mover.stepOffset = kStep;
            mover.skinWidth = kSkin;
            // Left out in physicsOnly mode, where the loop below calls Move itself; with both, the
            // controller would be moved twice per frame.
            if (!o.physicsOnly) runnerObject.AddComponent<Runner>().mover = &mover;
            Physics::SyncTransforms(); // the world is built before timing starts
            PhysicsWorld& world = *engine.GetSystem<PhysicsWorld>();
            for (int f = 0; f < o.frames; ++f) {
                const auto t0 = Clock::now();
                // This branch times only the move and the physics step; the other times a whole
                // engine frame.
                if (o.physicsOnly) {
                    mover.Move(Displacement(f));
                    world.Step(kDt);
                } else {
                    engine.Frame(1.0f / 60.0f);
                }
                frameUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
            }
        }
        Summarise(frameUs, best, have, hits, o);
    }
    return best;
}

namespace {

// The plain loop: the same world made directly in Bullet, the same mover work (penetration check,
// step-up, horizontal and step-down sweeps), one step, and trigger enters from the manifolds.
struct PlainWorld {
    // Member order matters: the world is given pointers to the four above it. Being last, it is
    // built after them and destroyed before them.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
};

// Lets only pairs that include the runner into the broadphase cache, so neighbouring enemies, or
// an enemy on the floor, cost no narrowphase work.
struct PlainFilter final : btOverlapFilterCallback {
    const btCollisionObject* runner = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return p0->m_clientObject == runner || p1->m_clientObject == runner;
    }
};

struct PlainSweep final : btCollisionWorld::ClosestConvexResultCallback {
    const btCollisionObject* self;
    btVector3 dir;
    // Normalising needs a and b to differ; the sweep lambda returns early for near-zero moves to
    // ensure that.
    PlainSweep(const btVector3& a, const btVector3& b, const btCollisionObject* s)
        : ClosestConvexResultCallback(a, b), self(s), dir((b - a).normalized()) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Skips the runner itself and objects without contact response, which here are the
        // enemies.
        return o != self && !(o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool world) override {
        // Drops surfaces the motion does not run into. A horizontal sweep along the floor has a
        // dot product of 0 and would otherwise stop at once. Returning the current closest
        // fraction leaves the search range as it was.
        if (r.m_hitNormalLocal.dot(dir) > -1e-4f) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, world);
    }
};

struct PlainContact final : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self;
    btVector3 push{0, 0, 0};
    explicit PlainContact(const btCollisionObject* s) : self(s) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o != self && !(o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // A negative distance means penetration; the small tolerance keeps mere touching from
        // causing a push.
        if (cp.getDistance() >= -1e-4f) return 0;
        // Bullet's normal points from body B towards body A, so it is flipped when the runner is
        // B. The push then leads out of the obstacle: a runner 0.05 deep in the floor gets +0.05
        // in y from that point.
        const btVector3 n = w0->getCollisionObject() == self ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        push += n * -cp.getDistance();
        return 0;
    }
};

} // namespace

SimSceneResult RunSimScenePlainBullet(const SimSceneOptions& o) {
    using physics_detail::ToBt;
    SimSceneResult best;
    bool have = false;
    const float length = CourseLength(o.frames);
    const std::vector<Vec3> enemies = EnemyPositions(o.enemies, length);
    for (int run = 0; run < std::max(1, o.runs); ++run) {
        int hits = 0;
        std::vector<double> frameUs;
        frameUs.reserve(static_cast<size_t>(o.frames));
        {
            PlainWorld w;
            // With this off, a step refreshes the bounds of active objects only. The floor and
            // enemies are put to sleep after being added, so their bounds are not recomputed in
            // every frame.
            w.world.setForceUpdateAllAabbs(false);
            PlainFilter filter;
            w.world.getPairCache()->setOverlapFilterCallback(&filter);
            btBoxShape floorShape(btVector3(10, 0.5f, (length + 20) / 2));
            btCollisionObject floor;
            floor.setCollisionShape(&floorShape);
            floor.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, length / 2)));
            w.world.addCollisionObject(&floor);
            floor.forceActivationState(ISLAND_SLEEPING);
            // One shape serves all enemies. Bullet keeps a pointer to it, so it has to outlive
            // them.
            btSphereShape enemyShape(kEnemyRadius);
            // One allocation per object, as Bullet programs usually make them.
            std::vector<std::unique_ptr<btCollisionObject>> enemyObjects;
            for (size_t i = 0; i < enemies.size(); ++i) {
                enemyObjects.push_back(std::make_unique<btCollisionObject>());
                btCollisionObject& e = *enemyObjects.back();
                e.setCollisionShape(&enemyShape);
                e.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
                e.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(enemies[i])));
                // Non-negative for enemies and -1 for the runner, so a contact can be traced to
                // its enemy.
                e.setUserIndex(static_cast<int>(i));
                w.world.addCollisionObject(&e);
                e.forceActivationState(ISLAND_SLEEPING);
            }
            // Bullet's capsule height excludes the caps: 1.8 - 2 * 0.4 = 1.0.
            btCapsuleShape capsule(kRadius, kHeight - 2 * kRadius);
            btCollisionObject runner;
            runner.setCollisionShape(&capsule);
            runner.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
            // The capsule's origin is its centre, so it starts at 0.02 + 0.9 = 0.92.
            btVector3 pos(0, kSkin + kHeight / 2, 0);
            runner.setWorldTransform(btTransform(btQuaternion::getIdentity(), pos));
            runner.setUserIndex(-1);
            // Must be set before the runner is added, or the filter would reject its first pairs.
            // Until now it was null and matched no object.
            filter.runner = &runner;
            w.world.addCollisionObject(&runner);
            // Keeps the runner active so that its bounds follow it in each step.
            runner.forceActivationState(DISABLE_DEACTIVATION);
            // Sorted enemy indices touched in the previous frame and in this one; comparing them
            // tells an enter from a lasting contact.
            std::vector<int> touching, now;
            const float cosLimit = std::cos(glm::radians(45.0f));
            // Returns the free fraction of the path from a to b, 1 meaning no hit. n is written
            // only on a hit.
            auto sweep = [&](const btVector3& a, const btVector3& b, btVector3& n) {
                if ((b - a).length2() < 1e-14f) return 1.0f;
                PlainSweep cb(a, b, &runner);
                w.world.convexSweepTest(&capsule, btTransform(btQuaternion::getIdentity(), a),
                                        btTransform(btQuaternion::getIdentity(), b), cb, 0);
                if (!cb.hasHit()) return 1.0f;
                n = cb.m_hitNormalWorld.normalized();
                return static_cast<float>(cb.m_closestHitFraction);
            };
            for (int f = 0; f < o.frames; ++f) {
                const auto t0 = Clock::now();
                const btVector3 d = ToBt(Displacement(f));
                PlainContact pc(&runner);
                w.world.contactTest(&runner, pc);
                // Leaves any penetration before sweeping, so the sweeps start from a free
                // position.
                pos += pc.push;
                btVector3 n(0, 1, 0);
                const btVector3 up(0, 1, 0);
                float fu = sweep(pos, pos + up * kStep, n);
                // Rises by the full step, or to one skin below a ceiling: fu = 0.5 gives 0.15 -
                // 0.02 = 0.13. The clamp stops a very near hit from moving the capsule down.
                const float wentUp = fu < 1 ? std::max(0.0f, fu * kStep - kSkin) : kStep;
                pos += up * wentUp;
                const btVector3 horizontal(d.x(), 0, d.z());
                const float fh = sweep(pos, pos + horizontal, n);
                if (fh >= 1) pos += horizontal;
                else pos += horizontal.normalized() * std::max(0.0f, fh * horizontal.length() - kSkin);
                // Takes back the climb and adds this frame's fall, since d.y is negative: 0.3 +
                // 0.1635 = 0.4635. On flat floor the sweep hits after 0.32 and the capsule drops
                // 0.30, ending one skin above the floor again.
                const float down = wentUp - d.y();
                const float fd = sweep(pos, pos - up * down, n);
                pos -= up * (fd < 1 ? std::max(0.0f, fd * down - kSkin) : down);
                (void)cosLimit;
                runner.setWorldTransform(btTransform(btQuaternion::getIdentity(), pos));
                // Zero substeps selects Bullet's variable step: one step of exactly kDt, without
                // time accumulation or interpolation.
                w.world.stepSimulation(kDt, 0, kDt);
                now.clear();
                for (int i = 0; i < w.dispatcher.getNumManifolds(); ++i) {
                    btPersistentManifold* m = w.dispatcher.getManifoldByIndexInternal(i);
                    // A manifold can hold points that are near but not touching, so one with
                    // distance <= 0 is needed. The break records each manifold once.
                    for (int j = 0; j < m->getNumContacts(); ++j)
                        if (m->getContactPoint(j).getDistance() <= 0) {
                            const int a = m->getBody0()->getUserIndex(), b = m->getBody1()->getUserIndex();
                            // The enemy can be either body of the pair; the non-negative index
                            // picks it out.
                            now.push_back(a >= 0 ? a : b);
                            break;
                        }
                }
                // binary_search needs sorted input, and this list becomes touching for the next
                // frame.
                std::sort(now.begin(), now.end());
                // Counts only enemies absent from the previous frame. Staying inside one adds
                // nothing, while leaving and coming back counts again.
                for (int e : now)
                    if (!std::binary_search(touching.begin(), touching.end(), e)) ++hits;
                // This frame's list becomes the previous one, and the old buffer is reused without
                // a new allocation.
                touching.swap(now);
                frameUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
            }
            // The world does not own these objects, and they are destroyed before it as later
            // locals. Removing them first keeps its destructor from reaching freed memory.
            for (auto& e : enemyObjects) w.world.removeCollisionObject(e.get());
            w.world.removeCollisionObject(&runner);
            w.world.removeCollisionObject(&floor);
        }
        Summarise(frameUs, best, have, hits, o);
    }
    return best;
}

std::string FormatSimResult(const std::string& label, const SimSceneResult& r) {
    char buf[256];
    // snprintf cuts the line at 255 characters, so a very long label would cost the fields at the
    // end.
    std::snprintf(buf, sizeof buf, "%s N=%d frames=%d per_frame_us=%.2f p50_us=%.2f p99_us=%.2f hits=%d",
                  label.c_str(), r.enemies, r.frames, r.perFrameUs, r.p50Us, r.p99Us, r.hits);
    return buf;
}

} // namespace engine

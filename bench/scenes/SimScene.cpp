// The "sim" benchmark scene, through the engine and as a plain Bullet loop.
#include "scenes/SimScene.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Character/btKinematicCharacterController.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

#include "engine/assembly/EngineAssembly.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/CollisionFlags.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

namespace bench {

using namespace engine;

namespace {

btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }

using Clock = std::chrono::steady_clock;

constexpr float kSpeed = 10.0f;     // along the course
constexpr float kWeaveSpeed = 3.0f; // sideways speed is kWeaveSpeed * cos(kWeaveRate * t)
// The sideways swing is kWeaveSpeed / kWeaveRate, about 2.3 m to either side, which keeps the
// runner inside the lane's half width of 4 m. Raising the speed or lowering the rate widens it.
constexpr float kWeaveRate = 1.3f;
constexpr float kGravity = -9.8f;
constexpr float kRadius = 0.4f;
constexpr float kHeight = 1.8f; // 1.0 of cylinder between two caps of 0.4
constexpr float kSkin = 0.02f;
constexpr float kStep = 0.3f;
constexpr float kEnemyRadius = 0.5f;
// Equal to half of kHeight, so a sphere's centre is level with the middle of the runner's capsule.
// A hit then comes at a horizontal distance of about kRadius + kEnemyRadius = 0.9 m.
constexpr float kEnemyHeight = 0.9f;
constexpr float kLaneWidth = 8.0f;
constexpr float kFirstEnemy = 2.0f; // metres from the start
constexpr float kDt = 1.0f / 60.0f;
constexpr int kUntimedSteps = 2; // the first steps build caches and pairs: not timed

// Enemy positions: uniform across the lane and along the course from kFirstEnemy to its end, drawn
// from the stream every engine of a comparison computes alike: the minimal standard generator
// s <- s * 48271 mod (2^31 - 1) from s = 12345, each enemy taking two draws (across, then along).
std::vector<Vec3> EnemyPositions(int n, double length) {
    // The product of state and multiplier can reach about 1e14, so the state needs 64 bits. The
    // modulus is prime and the seed is not a multiple of it, so the state stays above 0 and the
    // draws lie strictly between 0 and 1.
    constexpr uint64_t kModulus = 2147483647u;
    uint64_t state = 12345;
    auto next01 = [&] {
        state = state * 48271u % kModulus;
        return static_cast<double>(state) / static_cast<double>(kModulus);
    };
    std::vector<Vec3> out;
    out.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // Two statements fix the order of the draws; as arguments of one call their order would be
        // unspecified and the positions could differ between compilers. The first draw is
        // 595905495 / 2147483647 = 0.2775, which gives x = -4 + 8 * 0.2775 = -1.78.
        const double ux = next01();
        const double uz = next01();
        const double x = -static_cast<double>(kLaneWidth) / 2 + static_cast<double>(kLaneWidth) * ux;
        const double z = static_cast<double>(kFirstEnemy) + (length - kFirstEnemy) * uz;
        out.emplace_back(static_cast<float>(x), kEnemyHeight, static_cast<float>(z));
    }
    return out;
}

// The course's length: given, or as far as the runner goes in the run.
double CourseLength(const SimSceneOptions& o) {
    // Zero or a negative length selects the runner's own distance: 600 frames give 10 * 600 / 60 =
    // 100 m.
    return o.courseLength > 0 ? o.courseLength : static_cast<double>(kSpeed) * o.frames / 60.0;
}

// The wanted horizontal displacement of step `frame`: along the course, weaving about the centre.
Vec3 Walk(int frame) {
    // Time comes from the step number instead of a running sum, so both variants get identical
    // displacements and no rounding error builds up. Step 0 yields (0.05, 0, 0.167).
    const float t = static_cast<float>(frame) * kDt;
    return Vec3(kWeaveSpeed * std::cos(kWeaveRate * t), 0, kSpeed) * kDt;
}

// Counts the calling thread alone: work done on other threads, and time spent waiting, show up in
// the wall-clock figures but not here.
double ThreadCpuUs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

// Times the steps of one run and keeps what the summary needs.
class RunTimer {
public:
    // Keeps references to both arguments, so the options and the vector must outlive the timer.
    RunTimer(const SimSceneOptions& o, std::vector<double>& allSteps) : options_(o), all_(allSteps) {}

    void BeforeStep(int step) {
        // The CPU and allocation baselines are taken once, at the first timed step, and before the
        // wall clock is read, so that reading them does not count towards the step.
        if (step == kUntimedSteps) {
            cpuStart_ = ThreadCpuUs();
            if (options_.allocationCount) allocStart_ = options_.allocationCount();
        }
        start_ = Clock::now();
    }
    void AfterStep(int step) {
        // The clock is read before any bookkeeping, which therefore stays out of the step's time.
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - start_).count();
        if (step < kUntimedSteps) return;
        total_ += us;
        ++timed_;
        all_.push_back(us);
    }
    // Call this right after the last step, while the world still exists: the CPU and allocation
    // windows end here, and tearing the world down must not fall into them. The CPU window also
    // holds the small bookkeeping between steps. A run of two steps or fewer has nothing timed and
    // reports zeros.
    void Finish() {
        cpu_ = timed_ > 0 ? (ThreadCpuUs() - cpuStart_) / timed_ : 0;
        if (options_.allocationCount && timed_ > 0) allocations_ = options_.allocationCount() - allocStart_;
    }
    double MeanUs() const { return timed_ > 0 ? total_ / timed_ : 0; }
    double CpuUs() const { return cpu_; }
    int Timed() const { return timed_; }
    uint64_t Allocations() const { return allocations_; }

private:
    const SimSceneOptions& options_;
    std::vector<double>& all_;
    Clock::time_point start_{};
    double cpuStart_ = 0, cpu_ = 0, total_ = 0;
    uint64_t allocStart_ = 0, allocations_ = 0;
    int timed_ = 0;
};

// Takes a copy because sorting must not reorder the caller's values. An even count averages the
// middle two: {4, 1, 3, 2} gives 2.5.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double Percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    // Rounds to the nearest rank without interpolating. With 5 runs of 598 timed steps, p = 0.99
    // gives 0.99 * 2989 + 0.5 = 2959.6, so index 2959 of 2990. The input must already be in
    // ascending order.
    const size_t i = std::min(sorted.size() - 1, static_cast<size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5));
    return sorted[i];
}

// Gathers the runs of one variant into its result.
struct Summary {
    // The timers append to steps directly through their reference; Add fills the other two vectors
    // with one value per run.
    std::vector<double> steps, means, cpus;
    int hits = 0;
    int timed = 0;
    uint64_t allocations = 0;

    void Add(const RunTimer& t, int runHits) {
        means.push_back(t.MeanUs());
        cpus.push_back(t.CpuUs());
        // Hits and timed steps are overwritten because the runs repeat the same scene, while
        // allocations add up over the runs.
        hits = runHits;
        timed = t.Timed();
        allocations += t.Allocations();
    }
    SimSceneResult Result(const SimSceneOptions& o) {
        SimSceneResult r;
        r.enemies = o.enemies;
        r.frames = o.frames;
        r.perFrameUs = Median(means);
        r.cpuUs = Median(cpus);
        // Sorts in place, which the percentiles and the maximum below depend on.
        std::sort(steps.begin(), steps.end());
        r.p50Us = Percentile(steps, 0.5);
        r.p99Us = Percentile(steps, 0.99);
        r.maxUs = steps.empty() ? 0 : steps.back();
        r.hits = hits;
        r.timedFrames = timed;
        r.allocations = allocations;
        return r;
    }
};

class HitCounter final : public Component {
public:
    // Points to the run's counter, shared by all its enemies. It must be set before the first
    // trigger fires and stay valid as long as the engine does.
    int* hits = nullptr;
    void TriggerEntered(Collider&) override { ++*hits; }
};

// Moves the runner once per fixed step as a mover under gravity: its vertical speed builds up
// until the ground stops it.
class Runner final : public Component {
public:
    CharacterController* mover = nullptr;
    int frame = 0;
    float verticalSpeed = 0;
    void PhysicsTick(float) override { Advance(); }
    // One step of the course. The engine reaches it through PhysicsTick, the physics-only loop
    // calls it directly; the step number is kept here, so the path is the same either way.
    void Advance() {
        // Gravity is added before the move, so a standing runner is still pressed down by 9.8 / 60
        // / 60 = 0.0027 m per step and the move can keep reporting the ground.
        verticalSpeed += kGravity * kDt;
        const uint32_t flags = mover->Move(Walk(frame++) + Vec3(0, verticalSpeed * kDt, 0));
        // Without this reset the speed would go on building up on the ground, reaching -9.8 m/s
        // after 60 steps.
        if ((flags & CollisionFlags::Below) && verticalSpeed < 0) verticalSpeed = 0;
    }
};

} // namespace

SimSceneResult RunSimSceneEngine(const SimSceneOptions& o) {
    Summary summary;
    const float length = static_cast<float>(CourseLength(o));
    const std::vector<Vec3> enemies = EnemyPositions(o.enemies, CourseLength(o));
    // Room for all steps up front, so that recording a time does not allocate inside the window
    // whose allocations are counted. Zero or negative runs count as one.
    summary.steps.reserve(static_cast<size_t>(o.frames) * static_cast<size_t>(std::max(1, o.runs)));
    for (int run = 0; run < std::max(1, o.runs); ++run) {
        // Declared outside the block because the enemies hold its address until the engine is
        // destroyed and the summary reads it afterwards.
        int hits = 0;
        RunTimer timer(o, summary.steps);
        {
            Engine engine;
            Assemble(engine, {core::Module(), physics::Module()});
            SceneObject& floor = engine.CreateObject("Floor");
            // A box 1 m thick centred at -0.5 has its top at height 0. It extends 10 m past both
            // ends of the course: for 100 m, from z = -10 to 110.
            floor.SetPosition(Vec3(0, -0.5f, length / 2));
            floor.AddComponent<BoxCollider>().size = Vec3(20, 1, length + 20);
            for (const Vec3& at : enemies) {
                SceneObject& e = engine.CreateObject("Enemy");
                e.SetPosition(at);
                auto& s = e.AddComponent<SphereCollider>();
                s.radius = kEnemyRadius;
                s.isTrigger = true;
                e.AddComponent<HitCounter>().hits = &hits;
            }
            SceneObject& runnerObject = engine.CreateObject("Runner");
            // The object's position is the runner's feet, since the capsule's centre is raised by
            // half its height below. Starting one skin width up leaves that gap above the floor.
            runnerObject.SetPosition(Vec3(0, kSkin, 0));
            auto& mover = runnerObject.AddComponent<CharacterController>();
            mover.radius = kRadius;
            mover.height = kHeight;
            mover.center = Vec3(0, kHeight / 2, 0);
            mover.stepOffset = kStep;
            mover.skinWidth = kSkin;
            Runner& runner = runnerObject.AddComponent<Runner>();
            runner.mover = &mover;
            // In physics-only mode the loop below calls Advance itself, so the component is
            // disabled to keep a tick from moving the runner a second time.
            runner.SetEnabled(!o.physicsOnly);
            Physics::SyncTransforms(); // the world is built before timing starts
            PhysicsWorld& world = engine.System<PhysicsWorld>();
            for (int f = 0; f < o.frames; ++f) {
                timer.BeforeStep(f);
                if (o.physicsOnly) {
                    // The mover goes first, so the world step sees the runner at its new place.
                    runner.Advance();
                    world.Step(kDt);
                } else {
                    engine.Frame(kDt);
                }
                timer.AfterStep(f);
            }
            timer.Finish();
        }
        summary.Add(timer, hits);
    }
    return summary.Result(o);
}

namespace {

// The plain loop: the same world made directly in Bullet as a Bullet program usually makes it:
// the runner is Bullet's kinematic character controller on a pair-caching ghost object (its
// penetration recovery and its up, along and down convex sweeps), the enemies are static objects
// without contact response, and trigger enters are read from the step's contact manifolds.
struct PlainWorld {
    // The order matters: the dispatcher uses the configuration, and the world keeps pointers to
    // everything above it, so it must be built last and destroyed first.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btGhostPairCallback ghostPairs;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Bullet fills a ghost object's own pair list through this callback; without it the list stays
    // empty and no hit would be counted.
    PlainWorld() { broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs); }
};

// Counts an enemy once when it starts touching the runner: the ghost object's overlapping pairs,
// narrow phase run on them after the step, read back from each pair's manifolds.
class PlainTriggers {
public:
    // Call once after each simulation step. The set of the previous call decides what is new, so
    // one object serves one run.
    void Count(btPairCachingGhostObject& ghost, btCollisionWorld& world, int& hits) {
        btOverlappingPairCache& pairs = *ghost.getOverlappingPairCache();
        btDispatcher& dispatcher = *world.getDispatcher();
        dispatcher.dispatchAllCollisionPairs(&pairs, world.getDispatchInfo(), &dispatcher);
        now_.clear();
        btBroadphasePairArray& array = pairs.getOverlappingPairArray();
        for (int i = 0; i < array.size(); ++i) {
            manifolds_.resize(0);
            // A pair without a collision algorithm has no manifolds and is passed over. The array
            // is emptied per pair, so no contacts carry over from the one before.
            if (array[i].m_algorithm) array[i].m_algorithm->getAllContactManifolds(manifolds_);
            for (int k = 0; k < manifolds_.size(); ++k) {
                btPersistentManifold* m = manifolds_[k];
                // Bullet also keeps contact points for shapes that are merely close, with a
                // positive distance. One point at zero or below is enough, hence the break.
                for (int j = 0; j < m->getNumContacts(); ++j)
                    if (m->getContactPoint(j).getDistance() <= 0) {
                        // The enemy may be either body of the manifold. Enemies carry their index
                        // from 0 up, the floor and the runner -1, so a contact between those two
                        // is ignored.
                        const int a = m->getBody0()->getUserIndex(), b = m->getBody1()->getUserIndex();
                        if (a >= 0 || b >= 0) now_.push_back(a >= 0 ? a : b);
                        break;
                    }
            }
        }
        // An enemy can appear in several manifolds, so duplicates are dropped; the order also
        // serves the binary search. If {3, 7} were touching and now {7, 9} are, just 9 adds a hit,
        // and 3 would count again on returning.
        std::sort(now_.begin(), now_.end());
        now_.erase(std::unique(now_.begin(), now_.end()), now_.end());
        for (int e : now_)
            if (!std::binary_search(touching_.begin(), touching_.end(), e)) ++hits;
        touching_.swap(now_);
    }

private:
    std::vector<int> touching_, now_;
    btManifoldArray manifolds_;
};

} // namespace

SimSceneResult RunSimScenePlainBullet(const SimSceneOptions& o) {
    Summary summary;
    const float length = static_cast<float>(CourseLength(o));
    const std::vector<Vec3> enemies = EnemyPositions(o.enemies, CourseLength(o));
    summary.steps.reserve(static_cast<size_t>(o.frames) * static_cast<size_t>(std::max(1, o.runs)));
    for (int run = 0; run < std::max(1, o.runs); ++run) {
        int hits = 0;
        RunTimer timer(o, summary.steps);
        {
            PlainWorld w;
            // Bullet takes half extents: this is the same 20 x 1 x (length + 20) box as the
            // engine's floor.
            btBoxShape floorShape(btVector3(10, 0.5f, (length + 20) / 2));
            btCollisionObject floor;
            floor.setCollisionShape(&floorShape);
            floor.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, length / 2)));
            floor.setUserIndex(-1);
            // Floor and enemies share the static group and mask it out, so no pairs form among
            // them, whatever the number of enemies.
            w.world.addCollisionObject(&floor, btBroadphaseProxy::StaticFilter,
                                       btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            btSphereShape enemyShape(kEnemyRadius);
            // One allocation per object, as Bullet programs usually make them.
            std::vector<std::unique_ptr<btCollisionObject>> enemyObjects;
            for (size_t i = 0; i < enemies.size(); ++i) {
                enemyObjects.push_back(std::make_unique<btCollisionObject>());
                btCollisionObject& e = *enemyObjects.back();
                e.setCollisionShape(&enemyShape);
                // Contacts are still generated, which the hit count needs, but they do not push
                // the runner back.
                e.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
                e.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(enemies[i])));
                e.setUserIndex(static_cast<int>(i));
                w.world.addCollisionObject(&e, btBroadphaseProxy::StaticFilter,
                                           btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            }
            // Bullet's capsule height leaves out the caps: 1.8 - 2 * 0.4 = 1.0.
            btCapsuleShape capsule(kRadius, kHeight - 2 * kRadius);
            btPairCachingGhostObject ghost;
            ghost.setCollisionShape(&capsule);
            ghost.setCollisionFlags(btCollisionObject::CF_CHARACTER_OBJECT);
            // A Bullet capsule is placed by its centre, so 0.02 + 0.9 = 0.92 matches the engine's
            // runner, which is placed by its feet.
            ghost.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, kSkin + kHeight / 2, 0)));
            ghost.setUserIndex(-1);
            w.world.addCollisionObject(&ghost, btBroadphaseProxy::CharacterFilter,
                                       btBroadphaseProxy::StaticFilter | btBroadphaseProxy::DefaultFilter);
            btKinematicCharacterController runner(&ghost, &capsule, kStep, btVector3(0, 1, 0));
            runner.setGravity(btVector3(0, kGravity, 0));
            runner.setMaxSlope(btRadians(45.0f));
            // As an action the controller is advanced inside stepSimulation, so the loop has no
            // separate move call.
            w.world.addAction(&runner);
            PlainTriggers triggers;
            for (int f = 0; f < o.frames; ++f) {
                timer.BeforeStep(f);
                // The controller expects a displacement per step here, not a velocity, which is
                // what Walk returns.
                runner.setWalkDirection(ToBt(Walk(f)));
                // Zero substeps turns off Bullet's time accumulator, so a call makes exactly one
                // step of kDt.
                w.world.stepSimulation(kDt, 0, kDt);
                // Counted inside the timed step, because the engine's step includes its own
                // trigger handling.
                triggers.Count(ghost, w.world, hits);
                timer.AfterStep(f);
            }
            timer.Finish();
            // The world holds plain pointers to objects that are declared after it and so
            // destroyed before it. They must be taken out first, or its destructor would touch
            // dead objects.
            w.world.removeAction(&runner);
            for (auto& e : enemyObjects) w.world.removeCollisionObject(e.get());
            w.world.removeCollisionObject(&ghost);
            w.world.removeCollisionObject(&floor);
        }
        summary.Add(timer, hits);
    }
    return summary.Result(o);
}

std::string FormatSimResult(const std::string& label, const SimSceneResult& r) {
    char buf[320];
    // Longer text is cut to 319 characters and still terminated. Timed steps and allocations are
    // not printed, so callers read those from the result.
    std::snprintf(buf, sizeof buf,
                  "%s N=%d frames=%d per_frame_us=%.2f p50_us=%.2f p99_us=%.2f max_us=%.2f cpu_us=%.2f hits=%d",
                  label.c_str(), r.enemies, r.frames, r.perFrameUs, r.p50Us, r.p99Us, r.maxUs, r.cpuUs, r.hits);
    return buf;
}

} // namespace bench

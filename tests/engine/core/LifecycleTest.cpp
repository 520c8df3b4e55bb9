/*
 * Checks when components get their hooks and when systems take their turns. Recorder components
 * write "tag:hook" lines into a journal, which the tests empty after each step and compare as a
 * whole, so a missing, extra or misplaced call fails. Creation and enabling happen at once on
 * active objects, while starting, ticking and final destruction wait for a frame. The last tests
 * count ticks directly and add a system in the middle of a phase.
 */
#include <gtest/gtest.h>

#include "Journal.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"

#include "TestEngine.h"
#include <functional>
#include <utility>

using engine::Engine;
using engine::SceneObject;
using test::Journal;
using test::Recorder;

namespace {

struct LifecycleTest : ::testing::Test {
    Journal journal; // outlives the engine, whose teardown still runs hooks
    TestEngine engine;

    // Fills in the Recorder before attaching it, because Created and Enabled run inside
    // AttachComponent on an active object and would otherwise find no journal to write to.
    Recorder& Add(SceneObject& o, const std::string& tag, bool logTicks = false) {
        auto r = std::make_unique<Recorder>();
        r->journal = &journal;
        r->tag = tag;
        r->logTicks = logTicks;
        return static_cast<Recorder&>(o.AttachComponent(std::move(r)));
    }
    // Hands over the lines and empties the journal, so each comparison covers only what happened
    // since the previous call.
    std::vector<std::string> Take() {
        auto l = journal.lines;
        journal.Clear();
        return l;
    }
};

using Lines = std::vector<std::string>;

TEST_F(LifecycleTest, AddedComponentIsCreatedAndEnabledAtOnceAndStartedAtTheNextStartPoint) {
    auto& o = engine.CreateObject("A");
    auto& r = Add(o, "a", true);
    EXPECT_EQ(Take(), (Lines{"a:Created", "a:Enabled"}));
    EXPECT_FALSE(r.IsStarted());
    engine.Frame(1.0f / 60);
    // Starting comes before the first tick of any kind, and the fixed step runs ahead of Tick and
    // LateTick.
    EXPECT_EQ(Take(), (Lines{"a:Started", "a:PhysicsTick", "a:Tick", "a:LateTick"}));
}

TEST_F(LifecycleTest, ComponentsOfAnInactiveObjectWaitUntilActivation) {
    auto& o = engine.CreateObject("A");
    o.SetActive(false);
    Add(o, "a");
    engine.Frame(1.0f / 60);
    EXPECT_TRUE(Take().empty());
    o.SetActive(true);
    EXPECT_EQ(Take(), (Lines{"a:Created", "a:Enabled"}));
    engine.Frame(1.0f / 60);
    // Ticks are missing here only because this Recorder was added without logTicks.
    EXPECT_EQ(Take(), (Lines{"a:Started"}));
}

TEST_F(LifecycleTest, DisableAndDeactivateRunDisabledAndEnableAgainDoesNotRestart) {
    auto& parent = engine.CreateObject("P");
    auto& child = engine.CreateObject("C", &parent);
    auto& rp = Add(parent, "p");
    Add(child, "c");
    engine.Frame(1.0f / 60);
    Take();

    struct Case {
        std::function<void()> act;
        Lines expected;
    };
    // The cases build on each other, so their order matters. Reactivating the parent enables only
    // p, because by then the child's own flag is off; the child returns when that flag is set
    // again.
    const std::vector<Case> cases = {
        {[&] { rp.SetEnabled(false); }, {"p:Disabled"}},
        {[&] { rp.SetEnabled(true); }, {"p:Enabled"}},
        {[&] { parent.SetActive(false); }, {"p:Disabled", "c:Disabled"}},
        {[&] { child.SetActive(false); }, {}}, // already inactive in the hierarchy
        {[&] { parent.SetActive(true); }, {"p:Enabled"}},
        {[&] { child.SetActive(true); }, {"c:Enabled"}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        cases[i].act();
        EXPECT_EQ(Take(), cases[i].expected) << "case " << i;
    }
    engine.Frame(1.0f / 60);
    EXPECT_TRUE(Take().empty()) << "nothing is started twice";
}

TEST_F(LifecycleTest, DestroyIsDeferredButReadsDestroyedAtOnce) {
    auto& o = engine.CreateObject("A");
    auto& r = Add(o, "a");
    engine.Frame(1.0f / 60);
    Take();
    // References taken before the destruction have to read as empty right after it, while the
    // memory is still there.
    engine::Ref<SceneObject> ref(o);
    engine::Ref<Recorder> cref(r);
    engine.Destroy(o);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(cref);
    EXPECT_TRUE(Take().empty()) << "hooks run at the end of the frame";
    // Searches pass over a component that is waiting to be destroyed.
    EXPECT_EQ(engine.FindFirst<Recorder>(), nullptr);
    engine.Frame(1.0f / 60);
    EXPECT_EQ(Take(), (Lines{"a:Disabled", "a:Destroyed"}));
}

TEST_F(LifecycleTest, ANeverEnabledComponentIsDestroyedWithoutDisabled) {
    auto& o = engine.CreateObject("A");
    // AddComponent runs Created and Enabled before the journal is set, so neither is recorded; the
    // Take below discards what disabling wrote.
    auto& r = o.AddComponent<Recorder>();
    r.journal = &journal;
    r.tag = "a";
    r.SetEnabled(false);
    Take();
    // Created ran while it was enabled; now make one that never was.
    auto& off = engine.CreateObject("B");
    off.SetActive(false);
    auto& r2 = Add(off, "b");
    // Disabled while its object is still inactive, so no hook has run yet. Activation then creates
    // the component without enabling it.
    r2.SetEnabled(false);
    off.SetActive(true);
    EXPECT_EQ(Take(), (Lines{"b:Created"}));
    engine.Destroy(off);
    engine.Frame(1.0f / 60);
    // Disabled pairs with Enabled: a component that never got the one does not get the other.
    EXPECT_EQ(Take(), (Lines{"b:Destroyed"}));
}

TEST_F(LifecycleTest, DestroyingAComponentAloneLeavesItsObject) {
    auto& o = engine.CreateObject("A");
    auto& a = Add(o, "a");
    Add(o, "b");
    engine.Destroy(a);
    engine.Frame(1.0f / 60);
    EXPECT_EQ(o.GetComponents<Recorder>().size(), 1u);
    EXPECT_EQ(o.GetComponent<Recorder>()->tag, "b");
    EXPECT_FALSE(o.IsDestroyed());
}

TEST_F(LifecycleTest, ComponentCreatedDuringTickStartsAtTheNextStartPointNotInsideAHook) {
    auto& o = engine.CreateObject("A");
    auto& spawner = Add(o, "spawner", false);
    Take();
    bool spawned = false;
    // Called for the spawner's hooks by name. The flag makes sure that just one object is spawned.
    spawner.onHook = [&](Recorder&, const std::string& hook) {
        if (hook == "Started" && !spawned) {
            spawned = true;
            Add(engine.CreateObject("B"), "late", true);
        }
    };
    engine.Frame(1.0f / 60);
    // Made inside a Started hook: created at once, started at the next start point (after the
    // fixed step), so its first hook of the frame is Started, and no PhysicsTick ran before it.
    EXPECT_EQ(Take(),
              (Lines{"spawner:Started", "late:Created", "late:Enabled", "late:Started", "late:Tick", "late:LateTick"}));
}

TEST_F(LifecycleTest, FindersSeeParentsChildrenAndScenes) {
    auto& root = engine.CreateObject("Root");
    auto& mid = engine.CreateObject("Mid", &root);
    auto& leaf = engine.CreateObject("Leaf", &mid);
    auto& r = Add(root, "r");
    auto& l = Add(leaf, "l");
    // The search upward begins at the object itself, so leaf finds its own component, while mid
    // has none and goes on to root.
    EXPECT_EQ(leaf.GetComponentInParent<Recorder>(), &l);
    EXPECT_EQ(mid.GetComponentInParent<Recorder>(), &r);
    EXPECT_EQ(mid.GetComponentInChildren<Recorder>(), &l);
    EXPECT_EQ(root.Find("Mid/Leaf"), &leaf);
    EXPECT_EQ(root.Find("Mid/Nope"), nullptr);
    mid.SetActive(false);
    // Inactive objects are left out unless the caller passes true.
    EXPECT_EQ(mid.GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(mid.GetComponentInChildren<Recorder>(true), &l);
    // Only root's own component counts; leaf became inactive together with mid.
    EXPECT_EQ(root.GetComponentsInChildren<Recorder>().size(), 1u);
    EXPECT_EQ(engine.FindAll<Recorder>().size(), 1u);
    EXPECT_EQ(leaf.Path(), "Root/Mid/Leaf");
}

TEST_F(LifecycleTest, WorldTransformFollowsParentMoves) {
    auto& parent = engine.CreateObject("P");
    auto& child = engine.CreateObject("C", &parent);
    child.SetLocalPosition({0, 0, 1});
    const uint64_t before = child.TransformVersion();
    // A yaw of 90 degrees turns the child's local +Z offset of 1 into +X, so it ends up at 5 + 1 =
    // 6 on x and 0 on z.
    parent.SetPosition({5, 0, 0});
    parent.SetRotation(engine::QuatFromEuler({0, 90, 0}));
    // The child's version must rise although its local transform was not touched, since its world
    // pose changed with the parent.
    EXPECT_GT(child.TransformVersion(), before);
    const engine::Vec3 p = child.Position();
    EXPECT_NEAR(p.x, 6, 1e-5);
    EXPECT_NEAR(p.z, 0, 1e-5);
    // Reparenting keeps the world pose.
    child.SetParent(nullptr, true);
    EXPECT_NEAR(child.Position().x, 6, 1e-5);
    // Without a parent the object is a root and belongs to the active scene.
    EXPECT_EQ(child.OwnerScene(), engine.Scenes().ActiveScene());
}

TEST_F(LifecycleTest, QuitHookRunsOnceOnLiveComponents) {
    auto& o = engine.CreateObject("A");
    Add(o, "a");
    engine.Shutdown();
    engine.Shutdown();
    // The second Shutdown adds nothing, and no Disabled or Destroyed line has been written by this
    // point.
    EXPECT_EQ(Take(), (Lines{"a:Created", "a:Enabled", "a:ApplicationQuit"}));
}

TEST_F(LifecycleTest, DestroyingParentAndQueuedChildInOneFrameFreesBothOnce) {
    auto& parent = engine.CreateObject("P");
    auto& child = engine.CreateObject("C", &parent);
    Add(child, "c");
    Take();
    // The child is now queued twice over, by itself and as part of its parent's tree, but its
    // hooks must run once.
    engine.Destroy(child);
    engine.Destroy(parent);
    engine.Frame(1.0f / 60);
    EXPECT_EQ(Take(), (Lines{"c:Disabled", "c:Destroyed"}));
    EXPECT_EQ(engine.ObjectCount(), 0u);
}

} // namespace

namespace {

// Overrides a single tick, to show that a component is called for it even when the others are left
// alone.
struct OnlyLate final : engine::Component {
    int late = 0;
    void LateTick(float) override { ++late; }
};

TEST(TickListsTest, AComponentGetsEveryTickItOverridesAndNoneBreaksWhenSkipped) {
    TestEngine engine;
    auto& a = engine.CreateObject("A").AddComponent<OnlyLate>();
    auto& b = engine.CreateObject("B").AddComponent<OnlyLate>();
    // Seven frames run in all. b is disabled for two of them, so it counts 3 + 2 = 5 while a
    // counts 7.
    engine.RunFrames(3);
    b.SetEnabled(false);
    engine.RunFrames(2);
    b.SetEnabled(true);
    engine.RunFrames(2);
    EXPECT_EQ(a.late, 7);
    EXPECT_EQ(b.late, 5);
    EXPECT_EQ(engine.LiveComponentCount(), 2u);
}

} // namespace

namespace {

// Systems that write their turns into a journal; the first one adds the second during its turn
// the way the slice system joins at the first slice a timeline signal asks for.
struct TurnSystem : engine::EngineSystem {
    Journal* journal = nullptr;
    std::string tag;
    int order = 0;
    std::function<void()> onRun;
    int Order() const override { return order; }
    // Taking part in one phase means one turn per frame, so the journal reads as the order of that
    // phase.
    bool RunsIn(engine::FramePhase phase) const override { return phase == engine::FramePhase::Late; }
    void Run(engine::FramePhase, float) override {
        journal->Add(tag);
        // Empties onRun before calling it, so the action happens on the first turn only.
        if (onRun) std::exchange(onRun, nullptr)();
    }
};

} // namespace

TEST(SystemsTest, ASystemAddedDuringAPhaseTakesItsFirstTurnAtTheNextPhaseAndNoneRunsTwice) {
    Journal journal;
    TestEngine engine;
    // Systems after the adding one, which the re-sort shifts under a running loop.
    for (int i = 0; i < 16; ++i) {
        auto& late = engine.AddSystem<TurnSystem>();
        late.journal = &journal;
        late.tag = "late" + std::to_string(i);
        // Orders 300 to 315 place these behind the adder at 200, since lower orders run first.
        late.order = 300 + i;
    }
    auto& adder = engine.AddSystem<TurnSystem>();
    adder.journal = &journal;
    adder.tag = "adder";
    adder.order = 200;
    adder.onRun = [&] {
        struct Newcomer : TurnSystem {};
        // The journal is set only after AddSystem returns, so a turn taken inside that call would
        // find a null pointer.
        auto& n = engine.AddSystem<Newcomer>();
        n.journal = &journal;
        n.tag = "newcomer";
        n.order = 150; // sorts before the running one
    };
    std::vector<std::string> expected = {"adder"};
    for (int i = 0; i < 16; ++i) expected.push_back("late" + std::to_string(i));
    engine.Frame(1.0f / 60);
    EXPECT_EQ(journal.lines, expected) << "each system of the phase once, the newcomer not yet";
    journal.Clear();
    // With order 150 the newcomer leads from the second frame on, and the adder no longer adds
    // anything.
    expected.insert(expected.begin(), "newcomer");
    engine.Frame(1.0f / 60);
    EXPECT_EQ(journal.lines, expected);
}

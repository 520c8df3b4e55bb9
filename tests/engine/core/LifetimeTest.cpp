/*
 * Drives a TestEngine through destruction, exceptions and failed checks, then reads the result
 * from a journal of hook calls, a log capture or an assert capture. The tests share one pattern:
 * build objects, run a frame so they are past startup, cause the event under test, run more frames
 * so the destroy queue flushes, then count. Destroy marks an object at once but frees it at the
 * end of a frame, and many steps depend on that gap. Looped cases clean up after themselves,
 * because the fixture's engine and journal are shared by the passes within a test.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "Journal.h"
#include "TestEngine.h"
#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"

using engine::Engine;
using engine::LogCapture;
using engine::LogLevel;
using engine::SceneObject;
using test::Journal;
using test::Recorder;

namespace {

struct LifetimeTest : ::testing::Test {
    TestEngine engine;
    Journal journal;
    // The tag and journal are set only after AddComponent has returned, so whatever runs inside
    // that call is not recorded under this tag. The reference is returned so that a test can go on
    // to set onHook or logTicks.
    Recorder& Add(SceneObject& o, const std::string& tag) {
        auto& r = o.AddComponent<Recorder>();
        r.tag = tag;
        r.journal = &journal;
        return r;
    }
};

// A destroy queued earlier in the frame, then the immediate destruction of an ancestor (what every
// scene unload does): the queued entries inside the freed subtree go with it, nothing touches freed
// memory (the sanitizer build sees it) and each hook runs once.
TEST_F(LifetimeTest, DestroysQueuedInsideATreeFreedAtOnceAreDroppedWithIt) {
    // Each case queues one destroy through the deferred path; the loop then frees the tree around
    // it in two different ways, giving eight passes.
    struct Case {
        const char* name;
        std::function<void(Engine&, SceneObject& root, SceneObject& child)> queue;
    };
    const std::vector<Case> cases = {
        {"the child object", [](Engine& e, SceneObject&, SceneObject& child) { e.Destroy(child); }},
        {"a component of the child",
         [](Engine& e, SceneObject&, SceneObject& child) { e.Destroy(*child.Components()[0]); }},
        {"a component of the root",
         [](Engine& e, SceneObject& root, SceneObject&) { e.Destroy(*root.Components()[0]); }},
        {"the root itself", [](Engine& e, SceneObject& root, SceneObject&) { e.Destroy(root); }},
    };
    for (const auto& c : cases) {
        for (bool byUnload : {false, true}) {
            const std::string name = std::string(c.name) + (byUnload ? ", then the scene unloads" : ", then the root");
            journal.Clear();
            engine::Scene& scene = engine.Scenes().CreateScene("Level");
            // The root is created without naming a scene, so the scene must be active first for
            // the root to belong to the tree that the unload frees.
            engine.Scenes().SetActiveScene(scene);
            SceneObject& root = engine.CreateObject("Root");
            SceneObject& child = engine.CreateObject("Child", &root);
            Add(root, "root");
            Add(child, "child");
            engine.RunFrames(1);
            // Drops the startup hooks, so the counts below see only what the teardown wrote.
            journal.Clear();
            c.queue(engine, root, child);
            if (byUnload) {
                engine.Scenes().UnloadSceneAsync(scene);
                engine.RunFrames(1); // completes in this frame's scene phase; the queue flushes after
            } else {
                // Called outside any hook, so the tree goes at once while the queue still holds
                // the entry from the step above. The following frame makes the engine flush that
                // queue.
                engine.DestroyNow(root);
                engine.RunFrames(1);
            }
            // Exactly one catches both failures: zero if dropping the queued entry also lost the
            // hook, two if the queue and the tree both destroyed the object.
            EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "child:Destroyed"), 1) << name;
            EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "root:Destroyed"), 1) << name;
            EXPECT_EQ(engine.ObjectCount(), 0u) << name;
        }
    }
}

// Making things that can never live is refused with one error, and nothing reaches a tick list.
TEST_F(LifetimeTest, CreatingUnderADestroyedParentOrAddingToADestroyedObjectIsRefused) {
    // A refused creation still hands back something that can be written to: the cases below set
    // ticks through the returned component. If such a Ticker reached a tick list, the shared
    // counter would leave zero.
    struct Ticker : engine::Component {
        int* ticks = nullptr;
        void Tick(float) override { ++*ticks; }
    };
    int ticks = 0;
    struct Case {
        const char* name;
        std::function<void(SceneObject& doomed)> act;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"create under it",
         [&](SceneObject& d) { engine.CreateObject("Late", &d).AddComponent<Ticker>().ticks = &ticks; },
         "CreateObject: 'Late' not created under 'Doomed': the parent was destroyed"},
        {"add a component", [&](SceneObject& d) { d.AddComponent<Ticker>().ticks = &ticks; },
         "not added to 'Doomed': the object was destroyed"},
        {"copy under it",
         [&](SceneObject& d) {
             // The original is made only so there is something to copy, and is destroyed again so
             // that the final object count can be zero. Instantiate answers a refusal with null,
             // unlike the two calls above, which return references.
             SceneObject& original = engine.CreateObject("Original");
             EXPECT_EQ(engine.Instantiate(original, &d), nullptr);
             engine.Destroy(original);
         },
         "Instantiate: 'Original' not copied under 'Doomed': the parent was destroyed"},
    };
    for (const auto& c : cases) {
        for (bool fromItsOwnHook : {false, true}) {
            const std::string name =
                std::string(c.name) + (fromItsOwnHook ? " from its Destroyed hook" : " after Destroy");
            SceneObject& doomed = engine.CreateObject("Doomed");
            Recorder& r = Add(doomed, "doomed");
            engine.RunFrames(1);
            // Taken while the doomed Recorder is alive, so the expected end value is one less:
            // that Recorder is gone and no Ticker was added.
            const size_t live = engine.LiveComponentCount();
            LogCapture capture;
            if (fromItsOwnHook) {
                // Runs during the flush inside RunFrames, when the object is already being torn
                // down. The lambda holds references to locals of this pass, which stay in scope
                // until the frames have run.
                r.onHook = [&](Recorder&, const std::string& hook) {
                    if (hook == "Destroyed") c.act(doomed);
                };
                engine.Destroy(doomed);
            } else {
                // Destroy only marks the object here. It stays in memory until the frame ends, so
                // it can still be passed to the refused call.
                engine.Destroy(doomed);
                c.act(doomed);
            }
            // One frame is enough to flush the destroy; the others give a wrongly accepted Ticker
            // time to tick.
            engine.RunFrames(3);
            EXPECT_EQ(capture.Count(LogLevel::Error), 1u) << name;
            EXPECT_TRUE(capture.Contains(c.error)) << name;
            EXPECT_EQ(ticks, 0) << name;
            EXPECT_EQ(engine.LiveComponentCount(), live - 1) << name;
            EXPECT_EQ(engine.ObjectCount(), 0u) << name;
        }
    }
}

// A parentless object made while the active scene is being unloaded must not land in the scene
// that is going away. Both situations are tried: no other scene created by the test, and a second
// one loaded.
TEST_F(LifetimeTest, AnObjectSpawnedByADestroyedHookDuringTheActiveScenesUnloadLandsInALoadedScene) {
    struct Spawner : engine::Component {
        void Destroyed() override {
            Engine::Current().CreateObject("Spawned").AddComponent<Recorder>().tag = "spawned";
        }
    };
    // The order matters: "Other" is not unloaded at the end of its pass, so the case without it
    // has to come first.
    for (bool anotherSceneIsLoaded : {false, true}) {
        engine::Scene& level = engine.Scenes().CreateScene("Level");
        engine.Scenes().SetActiveScene(level);
        if (anotherSceneIsLoaded) engine.Scenes().CreateScene("Other");
        engine.CreateObject("Spawner").AddComponent<Spawner>();
        engine.RunFrames(1);
        engine.Scenes().UnloadSceneAsync(level);
        // Leaves time for the unload to complete, for the hook to spawn the object and for that
        // object to be started like any other.
        engine.RunFrames(2);
        Recorder* spawned = engine.FindFirst<Recorder>();
        ASSERT_NE(spawned, nullptr) << anotherSceneIsLoaded;
        ASSERT_NE(spawned->Owner().OwnerScene(), nullptr);
        EXPECT_TRUE(spawned->Owner().OwnerScene()->IsLoaded()) << anotherSceneIsLoaded;
        EXPECT_TRUE(spawned->IsStarted()) << "it lives like any other object";
        // Removes the spawned object so that FindFirst in the next pass cannot return this one.
        engine.DestroyNow(spawned->Owner());
    }
}

// DestroyNow from inside a hook defers like Destroy: the hook's own object (or what the code
// on the stack still uses) is freed at the end of the frame, not under its feet.
TEST_F(LifetimeTest, DestroyNowInsideAHookBehavesAsDestroy) {
    SceneObject& self = engine.CreateObject("Self");
    Recorder& r = Add(self, "self");
    r.logTicks = true;
    bool destroyedInTheHook = false;
    r.onHook = [&](Recorder& me, const std::string& hook) {
        // Acts on the first Tick only. The flag also proves afterwards that the hook ran at all.
        if (hook != "Tick" || destroyedInTheHook) return;
        destroyedInTheHook = true;
        engine.DestroyNow(me.Owner());
        // The mark is set at once while the memory stays readable until the hook has returned,
        // which is what lets a hook destroy its own owner.
        EXPECT_TRUE(me.IsDestroyed());
        EXPECT_EQ(me.Owner().Name(), "Self") << "still in memory inside the hook";
    };
    engine.RunFrames(2);
    EXPECT_TRUE(destroyedInTheHook);
    // The object and its Recorder are freed by now, so the checks use the engine, the local flag
    // and the journal, not self or r.
    EXPECT_EQ(engine.ObjectCount(), 0u);
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "self:Destroyed"), 1);
}

// Counts before calling the base version, so a component that lost its place in the tick lists
// through that base call would stop at 1 instead of reaching 5.
struct BaseCaller : engine::Component {
    int ticks = 0, physics = 0, late = 0;
    void Tick(float dt) override {
        ++ticks;
        Component::Tick(dt);
    }
    void PhysicsTick(float dt) override {
        ++physics;
        Component::PhysicsTick(dt);
    }
    void LateTick(float dt) override {
        ++late;
        Component::LateTick(dt);
    }
};
// Reaches Component::Tick through two levels of override, while PhysicsTick and LateTick are
// inherited from BaseCaller unchanged.
struct Derived : BaseCaller {
    void Tick(float dt) override { BaseCaller::Tick(dt); }
};

TEST_F(LifetimeTest, CallingTheBaseTickFromAnOverrideKeepsTheComponentTicking) {
    auto& direct = engine.CreateObject("Direct").AddComponent<BaseCaller>();
    auto& derived = engine.CreateObject("Derived").AddComponent<Derived>();
    engine.RunFrames(5);
    for (BaseCaller* c : {&direct, static_cast<BaseCaller*>(&derived)}) {
        EXPECT_EQ(c->ticks, 5);
        EXPECT_EQ(c->late, 5);
        EXPECT_EQ(c->physics, 5);
    }
}

// ---- exceptions ----

struct Thrower : engine::Component {
    // Selects the single place that throws. The text must match how the engine names that place in
    // its error, because the test builds the expected message from it.
    std::string hook;
    engine::Event<>* event = nullptr;
    // Limits the component to one exception. Without it a throwing Tick would log an error in each
    // frame and the test could not ask for exactly one.
    bool thrown = false;
    void Throw(const std::string& where) {
        if (where != hook || thrown) return;
        thrown = true;
        throw std::runtime_error("boom in " + where);
    }
    void Created() override { Throw("Created"); }
    void Enabled() override { Throw("Enabled"); }
    // Besides throwing itself, sets up the four places that are not hooks: a routine, a delayed
    // callable, a delayed call by name and an event handler. Each throws later, when the engine or
    // the event calls it, so the error must name that place and not Started.
    void Started() override {
        Throw("Started");
        if (hook == "a routine") StartRoutine(Fail());
        if (hook == "a delayed call") Invoke([this] { Throw("a delayed call"); }, 0);
        if (hook == "method 'Fail'") Invoke("Fail", 0);
        if (hook == "an event handler") event->Add(this, [this] { Throw("an event handler"); });
    }
    void PhysicsTick(float) override { Throw("PhysicsTick"); }
    void Tick(float) override {
        Throw("Tick");
        // The handler's exception is expected to be reported as "an event handler", so it has to
        // be caught inside Raise and not travel on as a failure of Tick.
        if (event) event->Raise();
    }
    void LateTick(float) override { Throw("LateTick"); }
    void Disabled() override { Throw("Disabled"); }
    void Destroyed() override { Throw("Destroyed"); }
    engine::Routine Fail() {
        // The first segment runs inside StartRoutine, so without this wait the throw would happen
        // while Started is still on the stack.
        co_await engine::wait::NextFrame{};
        Throw("a routine");
    }
    void Methods(engine::MethodList& m) override {
        m.Add("Fail", [this] { Throw("method 'Fail'"); });
    }
};

TEST_F(LifetimeTest, AnExceptionFromAnyHookIsOneErrorAndTheRestOfTheFrameRuns) {
    const std::vector<std::string> hooks = {"Created",   "Enabled",        "Started",       "PhysicsTick",
                                            "Tick",      "LateTick",       "Disabled",      "Destroyed",
                                            "a routine", "a delayed call", "method 'Fail'", "an event handler"};
    for (const std::string& hook : hooks) {
        // Declared inside the loop but before the object, and the object is destroyed before the
        // pass ends, so the pointer held by the thrower stays valid for its whole life.
        engine::Event<> event;
        SceneObject& object = engine.CreateObject("Bad");
        LogCapture capture;
        object.SetActive(false); // hooks wait until the thrower is set up
        auto& thrower = object.AddComponent<Thrower>();
        thrower.hook = hook;
        thrower.event = &event;
        // Copied now because the component is freed before the message is compared.
        const std::string type = thrower.TypeName();
        object.SetActive(true);
        // Created after the thrower so that its ticks come later in the same frame and show
        // whether the frame carried on.
        SceneObject& other = engine.CreateObject("Good");
        Recorder& after = Add(other, "good");
        after.logTicks = true;
        engine.RunFrames(3);
        // Needed by the Disabled and Destroyed cases, which throw only during teardown. The extra
        // frame brings the total to 3 + 1 = 4, the tick count expected below.
        engine.Destroy(object);
        engine.RunFrames(1);
        const auto errors = capture.Lines(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u) << hook;
        // For the Tick case this reads "exception in Tick of Bad (", the type name, then "): boom
        // in Tick".
        EXPECT_EQ(errors[0], "exception in " + hook + " of Bad (" + type + "): boom in " + hook);
        // The frames went on: the component after it got every tick of every frame.
        for (const char* tick : {"good:PhysicsTick", "good:Tick", "good:LateTick"})
            EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), tick), 4) << hook << " " << tick;
        // The tick counts are per pass, so they must start from nothing. Hook lines written by the
        // destroy below do no harm, since only tick lines are counted.
        journal.Clear();
        engine.DestroyNow(other);
    }
}

// ---- programmer errors ----

struct Target : engine::Component {
    int value = 7;
};

TEST(AssertTest, AFailedCheckGoesToTheInstalledHandlerWithFileAndLine) {
    engine::AssertCapture failures;
    // The check must stay on the very next line: anything inserted between the two shifts its line
    // number away from the expected one.
    const int line = __LINE__ + 1;
    BW_ASSERT(1 + 1 == 3, "arithmetic is broken; fix the universe");
    ASSERT_EQ(failures.Failures().size(), 1u);
    const engine::AssertFailure& f = failures.Failures()[0];
    // The condition is the source text of the check, so even a change of spacing there has to be
    // repeated here.
    EXPECT_EQ(f.condition, "1 + 1 == 3");
    EXPECT_EQ(f.message, "arithmetic is broken; fix the universe");
    EXPECT_EQ(f.line, line);
    EXPECT_NE(f.file.find("LifetimeTest.cpp"), std::string::npos);
    BW_ASSERT(true, "never reported");
    EXPECT_EQ(failures.Failures().size(), 1u);
}

TEST(AssertTest, UsingAnEmptyRefReportsItsTypeAndThatTheObjectWasDestroyed) {
    TestEngine engine;
    auto& target = engine.CreateObject("T").AddComponent<Target>();
    engine::Ref<Target> ref(target);
    engine::Ref<Target> never;
    EXPECT_EQ(ref->value, 7);
    // No frame runs after this. The Ref counts as empty as soon as its target is marked, not when
    // the memory is freed.
    engine.Destroy(target);
    engine::AssertCapture failures;
    EXPECT_THROW((void)ref->value, engine::ProgrammerError);
    // Uses the dereference operator where the line above uses the arrow, so both ways through a
    // Ref are covered. Each failure is recorded by the capture and also thrown.
    EXPECT_THROW((void)(*never).value, engine::ProgrammerError);
    ASSERT_EQ(failures.Failures().size(), 2u);
    EXPECT_NE(failures.Failures()[0].message.find("Ref<(anonymous namespace)::Target>: the object was destroyed"),
              std::string::npos)
        << failures.Failures()[0].message;
    EXPECT_NE(failures.Failures()[1].message.find("the Ref was never set"), std::string::npos);
}

// The failed check becomes an exception that ends one Tick call. The count goes up before the
// empty Ref is used, so it shows that the component is still ticked in later frames.
TEST(AssertTest, AnEmptyRefUsedInsideAHookCostsThatHookOnly) {
    struct Holder : engine::Component {
        engine::Ref<Target> target;
        int ticks = 0;
        void Tick(float) override {
            ++ticks;
            target->value = 1;
        }
    };
    TestEngine engine;
    auto& holder = engine.CreateObject("Holder").AddComponent<Holder>();
    auto& target = engine.CreateObject("T").AddComponent<Target>();
    holder.target = target;
    engine.RunFrames(1);
    engine.Destroy(target);
    engine::AssertCapture failures;
    LogCapture capture;
    engine.RunFrames(2);
    // One good frame plus two failing ones: three ticks, two errors.
    EXPECT_EQ(holder.ticks, 3);
    EXPECT_EQ(capture.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(capture.Contains("exception in Tick of Holder"));
    EXPECT_TRUE(capture.Contains("the object was destroyed"));
}

// ---- events ----

struct HeardListener {
    virtual ~HeardListener() = default;
    virtual void Heard() = 0;
};
// The interface is a second base, so a pointer to it need not equal the component's address. An
// event given only that pointer must still find out that the component behind it has died.
struct CountingHearer : engine::Component, HeardListener {
    int heard = 0;
    void Heard() override { ++heard; }
    void Count() { ++heard; }
};

TEST(EventLifetimeTest, HandlersOfADestroyedComponentAreNeverCalledHoweverTheyWereAdded) {
    struct Case {
        const char* name;
        std::function<void(engine::Event<>&, CountingHearer&)> add;
    };
    const std::vector<Case> cases = {
        {"method", [](engine::Event<>& e, CountingHearer& h) { e.Add(&h, &CountingHearer::Count); }},
        {"interface method",
         [](engine::Event<>& e, CountingHearer& h) { e.Add(static_cast<HeardListener*>(&h), &HeardListener::Heard); }},
        {"callable keyed by the component",
         [](engine::Event<>& e, CountingHearer& h) { e.Add(&h, [&h] { ++h.heard; }); }},
        {"callable keyed by an interface",
         [](engine::Event<>& e, CountingHearer& h) { e.Add(static_cast<HeardListener*>(&h), [&h] { ++h.heard; }); }},
    };
    for (const auto& c : cases) {
        TestEngine engine;
        engine::Event<> event;
        auto& hearer = engine.CreateObject("H").AddComponent<CountingHearer>();
        c.add(event, hearer);
        event.Raise();
        EXPECT_EQ(hearer.heard, 1) << c.name;
        // Only marks the component: no frame runs before the checks, so its counter can still be
        // read after the second Raise.
        engine.Destroy(hearer);
        event.Raise();
        EXPECT_EQ(hearer.heard, 1) << c.name << ": called after its component was destroyed";
        EXPECT_FALSE(event.HasListeners()) << c.name;
    }
}

} // namespace

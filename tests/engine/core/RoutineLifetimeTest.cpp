/*
 * Has routines and delayed calls end themselves from the inside, and a parent routine stopped from
 * the outside, then checks that nothing resumes and that the scheduler holds nothing. The evidence
 * is a journal in which one line must appear and the lines after a later wait must not. Time moves
 * in fixed steps of 1/60 s, so each wait has a known length in frames.
 */
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"

using engine::Routine;

namespace {

// What a routine or delayed call does to its own component, object or routines.
enum class SelfAct { DestroyComponent, DestroyObject, DeactivateObject, StopAllRoutines, StopItself };

struct SelfEnder : engine::Component {
    SelfAct act = SelfAct::DestroyComponent;
    // Stays the handle of the outermost routine, so in the child case stopping it ends the parent
    // while the child is the one running.
    engine::RoutineHandle own;
    std::vector<std::string>* journal = nullptr;

    // Reads the journal member after the act, which works because destroying is deferred: the
    // component is still in memory until the segment has finished.
    void Do() {
        switch (act) {
        case SelfAct::DestroyComponent: engine::Destroy(*this); break;
        case SelfAct::DestroyObject: engine::Destroy(Owner()); break;
        case SelfAct::DeactivateObject: Owner().SetActive(false); break;
        case SelfAct::StopAllRoutines: StopAllRoutines(); break;
        case SelfAct::StopItself: StopRoutine(own); break;
        }
        journal->push_back("after the act");
    }
    Routine EndAfterAWait() {
        co_await engine::wait::Seconds{0.1f};
        Do();
        co_await engine::wait::NextFrame{};
        journal->push_back("resumed after ending");
    }
    // The parent is suspended on the child when the act happens, so ending has to reach both;
    // neither of the two last lines may be written.
    Routine EndInsideAChild() {
        co_await ChildThatEnds();
        journal->push_back("parent resumed after ending");
    }
    Routine ChildThatEnds() {
        // Puts the act in a later segment. The first one runs inside StartRoutine, before its
        // result has been stored in own, so StopItself would have no handle to stop.
        co_await engine::wait::NextFrame{};
        Do();
        co_await engine::wait::NextFrame{};
        journal->push_back("child resumed after ending");
    }
    void Methods(engine::MethodList& m) override {
        m.Add("Do", [this] { Do(); });
    }
};

struct RoutineLifetimeTest : ::testing::Test {
    TestEngine engine;
    std::vector<std::string> journal;
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60);
    }
};

// Each way a routine or delayed call can end itself, from each place it can run: the segment that
// ends it runs to its end, nothing after it runs, and its frame is freed (the sanitizer build sees
// any use of a freed frame).
TEST_F(RoutineLifetimeTest, ARoutineOrDelayedCallThatEndsItselfFinishesItsSegmentAndIsFreed) {
    struct Where {
        const char* name;
        std::function<void(SelfEnder&)> start;
        bool keepsAHandle;
    };
    const std::vector<Where> wheres = {
        {"routine", [](SelfEnder& s) { s.own = s.StartRoutine(s.EndAfterAWait()); }, true},
        {"child routine", [](SelfEnder& s) { s.own = s.StartRoutine(s.EndInsideAChild()); }, true},
        {"delayed call by name", [](SelfEnder& s) { s.Invoke("Do", 0.1f); }, false},
        {"delayed callable", [](SelfEnder& s) { s.Invoke([&s] { s.Do(); }, 0.1f); }, false},
    };
    const std::vector<std::pair<const char*, SelfAct>> acts = {
        {"destroys its component", SelfAct::DestroyComponent},
        {"destroys its object", SelfAct::DestroyObject},
        {"deactivates its object", SelfAct::DeactivateObject},
        {"stops all its routines", SelfAct::StopAllRoutines},
        {"stops itself", SelfAct::StopItself},
    };
    for (const auto& where : wheres) {
        for (const auto& [actName, act] : acts) {
            // A delayed call gives no handle here, so it cannot stop itself. That leaves 4 × 5 − 2
            // = 18 combinations.
            if (act == SelfAct::StopItself && !where.keepsAHandle) continue;
            const std::string name = std::string(where.name) + " " + actName;
            journal.clear();
            auto& s = engine.CreateObject(name).AddComponent<SelfEnder>();
            s.act = act;
            s.journal = &journal;
            where.start(s);
            // 20 frames are about 0.33 s, well past the 0.1 s delay and the wait after it, so a
            // routine that wrongly survived would have had time to write its line.
            Frames(20);
            EXPECT_EQ(journal, std::vector<std::string>{"after the act"}) << name;
            EXPECT_EQ(engine.Routines().Count(), 0u) << name;
        }
    }
}

struct Nest : engine::Component {
    int childLoops = 0;
    bool parentEnded = false;
    Routine Parent() {
        co_await Child();
        parentEnded = true;
    }
    // Never ends by itself, so the parent's last line cannot run and only a stop can empty the
    // scheduler.
    Routine Child() {
        for (;;) {
            ++childLoops;
            co_await engine::wait::NextFrame{};
        }
    }
};

TEST_F(RoutineLifetimeTest, StoppingAParentEndsTheChildItAwaits) {
    auto& nest = engine.CreateObject("Nest").AddComponent<Nest>();
    const engine::RoutineHandle parent = nest.StartRoutine(nest.Parent());
    Frames(3);
    // One loop runs inside the start call and one in each of the three frames: 1 + 3 = 4.
    ASSERT_EQ(nest.childLoops, 4);
    // Only the parent's handle is known to the test; the child has to be ended through it.
    nest.StopRoutine(parent);
    Frames(3);
    EXPECT_EQ(nest.childLoops, 4) << "the child ends with its parent";
    EXPECT_FALSE(nest.parentEnded);
    EXPECT_EQ(engine.Routines().Count(), 0u);
}

} // namespace

/*
 * Steps a test engine by hand in frames of 1/60 second and checks in which frame a routine goes on
 * after a wait. Runner holds the routines and notes their progress in a log, often with the frame
 * number, and in a loop counter. A routine runs up to its first wait inside StartRoutine; the
 * segments after it run from Frames. Each test gets a new engine and a new Runner from the
 * fixture.
 */
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"

using engine::Routine;

namespace {

struct Runner : engine::Component {
    std::vector<std::string> log;
    int loops = 0;

    Routine ZeroWaits() {
        for (;;) {
            // Both waits are already met when they are reached, and each must still give up the
            // frame. A wait that went straight on would keep this endless loop from ever returning
            // to the engine.
            ++loops;
            co_await engine::wait::Seconds{0};
            ++loops;
            co_await engine::wait::Until{[] { return true; }};
        }
    }
    Routine Steps() {
        log.push_back("begin");
        co_await engine::wait::NextFrame{};
        log.push_back("frame" + std::to_string(engine::Time::FrameCount()));
        co_await engine::wait::Seconds{0.5f};
        log.push_back("half" + std::to_string(engine::Time::FrameCount()));
        co_await Child();
        log.push_back("after-child" + std::to_string(engine::Time::FrameCount()));
    }
    Routine Child() {
        log.push_back("child");
        co_await engine::wait::NextFrame{};
        log.push_back("child-end" + std::to_string(engine::Time::FrameCount()));
    }
    Routine Forever() {
        for (;;) {
            ++loops;
            co_await engine::wait::NextFrame{};
        }
    }
    // Invoke looks methods up by the name given here, so "Ping" can be called by name while "Nope"
    // ends in a logged error.
    void Methods(engine::MethodList& m) override {
        m.Add("Ping", [this] { log.push_back("ping" + std::to_string(engine::Time::FrameCount())); });
    }
};

struct RoutineTest : ::testing::Test {
    TestEngine engine;
    // The initialiser uses engine, so this member must stay declared after it.
    Runner& runner = engine.CreateObject("R").AddComponent<Runner>();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60);
    }
};

TEST_F(RoutineTest, ZeroLengthWaitsAdvanceOncePerFrame) {
    runner.StartRoutine(runner.ZeroWaits());
    EXPECT_EQ(runner.loops, 1) << "the first segment runs inside the start call";
    Frames(10);
    // One segment in the start call and one in each of the 10 frames make 11.
    EXPECT_EQ(runner.loops, 11);
}

TEST_F(RoutineTest, WaitsResumeInOrderAndChildRoutinesAreAwaited) {
    runner.StartRoutine(runner.Steps());
    EXPECT_EQ(runner.log, (std::vector<std::string>{"begin"}));
    Frames(40);
    // frame 1 resumes the next-frame wait; 0.5 s later (30 frames of 1/60 s) the timed wait; the
    // child starts at once and ends a frame later, and its parent resumes the frame after that.
    EXPECT_EQ(runner.log,
              (std::vector<std::string>{"begin", "frame1", "half31", "child", "child-end32", "after-child33"}));
    EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST_F(RoutineTest, DisablingKeepsRoutinesDeactivatingOrDestroyingEndsThem) {
    struct Case {
        const char* name;
        std::function<void(Runner&)> act;
        bool keepsRunning;
    };
    const std::vector<Case> cases = {
        {"disable the component", [](Runner& r) { r.SetEnabled(false); }, true},
        {"deactivate the object", [](Runner& r) { r.Owner().SetActive(false); }, false},
        {"destroy the component", [&](Runner& r) { engine.Destroy(r); }, false},
        {"destroy the object", [&](Runner& r) { engine.Destroy(r.Owner()); }, false},
    };
    for (const auto& c : cases) {
        auto& r = engine.CreateObject(c.name).AddComponent<Runner>();
        const engine::RoutineHandle h = r.StartRoutine(r.Forever());
        Frames(2);
        c.act(r);
        const engine::Ref<Runner> alive(r);
        const int before = r.loops;
        Frames(3);
        EXPECT_EQ(engine.Routines().IsRunning(h), c.keepsRunning) << c.name;
        // Destroying may leave no Runner to read after the three frames, so its count is reached
        // through the Ref. The disabled Runner gains 3, one per frame.
        if (alive) { EXPECT_EQ(alive->loops, c.keepsRunning ? before + 3 : before) << c.name; }
    }
}

TEST_F(RoutineTest, StopOneAndDelayedCalls) {
    auto h = runner.StartRoutine(runner.Forever());
    EXPECT_TRUE(runner.IsRoutineRunning(h));
    runner.StopRoutine(h);
    EXPECT_FALSE(runner.IsRoutineRunning(h));
    runner.Invoke("Ping", 0.1f);
    runner.Invoke([this] { runner.log.push_back("lambda"); }, 0.0f);
    Frames(10);
    // A delay of 0.1 s is 6 frames of 1/60 s, so the call by name lands in frame 6, after the call
    // without delay although that was asked for second.
    EXPECT_EQ(runner.log, (std::vector<std::string>{"lambda", "ping6"}));
    engine::LogCapture capture;
    runner.Invoke("Nope", 0);
    EXPECT_TRUE(capture.Contains("no method named 'Nope'"));
}

TEST_F(RoutineTest, EndOfFrameAndTimeScale) {
    engine::Time::SetTimeScale(0.5f);
    runner.StartRoutine(runner.Steps());
    Frames(80);
    // Scaled: half a second of game time takes 60 frames.
    EXPECT_EQ(runner.log[2], "half61");
}

} // namespace

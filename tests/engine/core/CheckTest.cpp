// The error family: a failed check logs one error with its subject, message, condition and place,
// and returns; a report-once holder tells each content problem once.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "engine/core/Check.h"
#include "engine/core/Engine.h"

namespace {

// Each of the first three methods uses a different check macro with a different kind of subject:
// the component itself, plain text, and the owning object. The counters show whether code after a
// check ran and whether a message was built.
struct Probe : engine::Component {
    static constexpr std::string_view RegisteredName = "CheckProbe";
    int reached = 0;
    int calls = 0;
    void Refuse(int n) {
        BW_CHECK(n > 0, *this, "n is " + std::to_string(n) + "; pass a positive count");
        ++reached;
    }
    int Halve(int n) {
        // The second argument is what the function returns on failure, so Halve(3) gives -1 and
        // never reaches the division.
        BW_CHECK_OR(n % 2 == 0, -1, "Probe::Halve", "odd numbers have no half; pass an even number");
        return n / 2;
    }
    int Recover(int n) {
        // BW_VERIFY yields the outcome of the condition instead of returning, which lets the
        // caller repair the value and carry on: 12 is logged and becomes 9.
        if (!BW_VERIFY(n < 10, Owner(), "n too large; kept 9")) n = 9;
        return n;
    }
    std::string Expensive() {
        ++calls;
        return "built";
    }
};

// Members are initialised in the order they are declared, each using the one before it, so don't
// reorder them. The constructor body runs last, after the probe has been added. The names Parent
// and Child appear in the expected log lines as the path Parent/Child.
struct CheckTest : ::testing::Test {
    TestEngine engine;
    engine::SceneObject& parent = engine.CreateObject("Parent");
    engine::SceneObject& object = engine.CreateObject("Child", &parent);
    Probe& probe = object.AddComponent<Probe>();
    CheckTest() { engine::ComponentRegistry::Instance().Register<Probe>(); }
};

TEST_F(CheckTest, AFailedCheckLogsOneErrorWithSubjectConditionAndPlaceAndReturns) {
    struct Case {
        std::function<void()> call;
        std::string start, condition;
    };
    const std::vector<Case> cases{
        {[&] { probe.Refuse(-2); }, "CheckProbe 'Parent/Child': n is -2; pass a positive count [", "n > 0 failed at "},
        {[&] { EXPECT_EQ(probe.Halve(3), -1); }, "Probe::Halve: odd numbers have no half; pass an even number [",
         "n % 2 == 0 failed at "},
        {[&] { EXPECT_EQ(probe.Recover(12), 9); }, "object 'Parent/Child': n too large; kept 9 [", "n < 10 failed at "},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps the count of one error from including the earlier
        // cases.
        engine::LogCapture log;
        c.call();
        ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u);
        ASSERT_EQ(log.Entries().size(), 1u);
        const std::string line = log.Lines()[0];
        // Searching backwards from position 0 can match only at the start of the line, so this is
        // a test for a prefix.
        EXPECT_EQ(line.rfind(c.start, 0), 0u) << line;
        // The file path must directly follow the condition, and in the relative form written here;
        // the line number after the colon is left open.
        EXPECT_NE(line.find(c.condition + "tests/engine/core/CheckTest.cpp:"), std::string::npos) << line;
        EXPECT_EQ(line.back(), ']') << line;
    }
    EXPECT_EQ(probe.reached, 0) << "a failed BW_CHECK returns before the rest of the function";

    engine::LogCapture quiet;
    probe.Refuse(1);
    EXPECT_EQ(probe.Halve(4), 2);
    EXPECT_EQ(probe.Recover(3), 3);
    EXPECT_EQ(probe.reached, 1);
    EXPECT_TRUE(quiet.Entries().empty());
}

TEST_F(CheckTest, APassingCheckBuildsNoMessage) {
    // A failed BW_CHECK returns from the function around it, which here is the lambda, so the test
    // itself goes on to count the calls.
    auto check = [&](bool ok) { BW_CHECK(ok, probe, probe.Expensive()); };
    check(true);
    EXPECT_EQ(probe.calls, 0);
    engine::LogCapture log;
    check(false);
    EXPECT_EQ(probe.calls, 1);
}

TEST_F(CheckTest, ReportOnceTellsEachKeyOnceUntilForgotten) {
    engine::LogCapture log;
    engine::ReportOnce reports;
    // No key is given here, and the repeated call is still recognised. The calls with "path" share
    // a key although their texts differ.
    EXPECT_TRUE(reports.Warning(probe, "no path is set"));
    EXPECT_FALSE(reports.Warning(probe, "no path is set"));
    EXPECT_TRUE(reports.Error("Level_3.scene.json", "the path has 1 waypoint", "path"));
    EXPECT_FALSE(reports.Error("Level_3.scene.json", "the path has 0 waypoints", "path"))
        << "one key for several messages tells only the first";
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"CheckProbe 'Parent/Child': no path is set",
                                                     "Level_3.scene.json: the path has 1 waypoint"}))
        << "a content line has no place in the source: it names what to fix";
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(reports.Reported("path"));
    EXPECT_FALSE(reports.First("path"));
    // Forgetting one key lets the next problem under it be told, while Forget without an argument
    // clears them all.
    reports.Forget("path");
    EXPECT_TRUE(reports.Error("Level_3.scene.json", "the path has 0 waypoints", "path"));
    reports.Forget();
    EXPECT_TRUE(reports.Warning(probe, "no path is set")) << "a problem that comes back is told again";

    // A problem met every frame makes its message only the time it is told.
    int made = 0;
    // The message is passed as a function and has a fixed key. Its text would differ each time it
    // was built, so the key alone marks the later frames as repeats, and made stays at 1.
    for (int frame = 0; frame < 3; ++frame)
        reports.Warning(
            probe, [&] { return "frame " + std::to_string(++made); }, "every frame");
    EXPECT_EQ(made, 1);
    EXPECT_EQ(log.Lines().back(), "CheckProbe 'Parent/Child': frame 1");
}

} // namespace

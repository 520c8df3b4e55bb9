/*
 * Checks that an input session written to a script can be played back with an identical log. The
 * first test drives the session in process: a fake platform pump and an in-frame system feed input
 * to a small UI scene, whose Witness turns events, frame times and clock into log lines, and the
 * recorded and replayed logs are compared whole. The other tests run the program itself, once for
 * a record and replay round trip and twice for start-up errors that must end it with exit code 2.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "InputSession.h"
#include "TestEngine.h"
#include "TestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

// Logs every pointer event it receives with the frame and the clock, and a line per frame.
class Witness final : public Component, public IPointerDownHandler, public IPointerUpHandler, public IDragHandler {
public:
    void OnPointerDown(PointerEventData& e) override { Write("down", e); }
    void OnPointerUp(PointerEventData& e) override { Write("up", e); }
    void OnDrag(PointerEventData& e) override { Write("drag", e); }
    void Tick(float dt) override {
        if (Input::GetButtonDown("Cancel")) Log::Info("cancel at frame " + std::to_string(Time::FrameCount()));
        char buf[96];
        // Six decimals of both the step and the clock make a small timing difference in the replay
        // show up as a different log line.
        std::snprintf(buf, sizeof buf, "frame %llu dt %.6f clock %.6f",
                      static_cast<unsigned long long>(Time::FrameCount()), static_cast<double>(dt), Time::Monotonic());
        Log::Info(buf);
    }

private:
    void Write(const char* kind, const PointerEventData& e) {
        char buf[128];
        std::snprintf(buf, sizeof buf, "%s %d at %.1f,%.1f frame %llu", kind, e.pointerId,
                      static_cast<double>(e.position.x), static_cast<double>(e.position.y),
                      static_cast<unsigned long long>(Time::FrameCount()));
        Log::Info(buf);
    }
};

// A window backend that pumps its events inside the frame's input phase, before the UI.
class InFramePump final : public EngineSystem {
public:
    int Order() const override { return -1000; }
    bool RunsIn(FramePhase phase) const override { return phase == FramePhase::Input; }
    void Run(FramePhase, float) override {
        Input& in = *Engine::Current().FindSystem<Input>();
        // Pointer -1 presses in frame 7 and releases in frame 8 at the centre of the 720 by 1280
        // screen. BuildScene adds this system to the replay as well, where the log must still come
        // out the same.
        if (Time::FrameCount() == 7) in.PointerEvent({-1, RawPointerEvent::Type::Down, {360, 640}, {0, 0}});
        if (Time::FrameCount() == 8) in.PointerEvent({-1, RawPointerEvent::Type::Up, {360, 640}, {0, 0}});
    }
};

// Both runs must build the same scene, or their logs could not match. The clicks counter is
// captured by reference, so it has to outlive the engine; the caller declares it outside the block
// that holds the engine.
void BuildScene(Engine& engine, int& clicks) {
    engine.AddSystem<InFramePump>();
    engine.CreateObject("EventSystem").AddComponent<EventSystem>();
    SceneObject& canvasObject = engine.CreateObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    canvasObject.AddComponent<GraphicRaycaster>();
    SceneObject& area = engine.CreateObject("Area", &canvasObject);
    area.AddComponent<RectTransform>().Stretch();
    area.AddComponent<Image>();
    area.AddComponent<Witness>();
    // The button is a later sibling of the full-screen Area and takes the presses at (360, 640),
    // while the finger at x 100 reaches the Witness on Area.
    SceneObject& buttonObject = engine.CreateObject("Button", &canvasObject);
    auto& rt = buttonObject.AddComponent<RectTransform>();
    rt.sizeDelta = {300, 300};
    buttonObject.AddComponent<Image>();
    buttonObject.AddComponent<Button>().onClick.Add([&clicks] {
        ++clicks;
        Log::Info("clicked");
    });
}

TEST(InputSessionTest, ReplayOfARecordedWindowSessionGivesTheSameLog) {
    test::TempDir dir;
    const std::string script = dir.File("session.txt");
    // The results live outside the two blocks, because each block destroys its session, capture
    // and engine at its end. The recording engine is thus gone before the replay creates its own.
    std::vector<std::string> recordedLog, replayedLog;
    int recordedClicks = 0, replayedClicks = 0;
    {
        bladeway_app::Options o;
        o.headless = true;
        o.recordScript = script;
        o.screenWidth = 720;
        o.screenHeight = 1280;
        auto session = bladeway_app::InputSession::Open(o);
        ASSERT_TRUE(session.Ok()) << session.ErrorMessage();
        // Capturing starts before the seed is chosen, so that the seed line is the first one in
        // the log.
        LogCapture capture;
        const bladeway_app::Options screen = session.Value()->WithScriptScreen(o);
        TestEngine engine(ScreenSettings(screen.screenWidth, screen.screenHeight), UiModules());
        session.Value()->ChooseSeed(std::nullopt, [] { return 777u; });
        session.Value()->Attach(engine);
        BuildScene(engine, recordedClicks);
        // A stand-in window: uneven frame times, a wall clock, and a finger and a key fed between frames.
        double wall = 100.0;
        session.Value()->SetPlatformPump([&](Engine& e) {
            // The pump runs between frames, so its input belongs to the frame about to start: what
            // is fed when next is 4 is logged with frame 4.
            const uint64_t next = e.FrameIndex() + 1;
            Input& in = e.System<Input>();
            auto feed = [&](RawPointerEvent::Type t, int id, Vec2 p) { in.PointerEvent({id, t, p, {0, 0}}); };
            if (next == 2) feed(RawPointerEvent::Type::Down, 0, {100, 100});
            if (next == 3) feed(RawPointerEvent::Type::Move, 0, {100, 160});
            if (next == 4) {
                feed(RawPointerEvent::Type::Move, 0, {100, 300});
                // A second finger goes down while the first is still dragging, so the script has
                // to keep the two pointer ids apart within one frame.
                feed(RawPointerEvent::Type::Down, 1, {360, 640});
            }
            if (next == 5) {
                feed(RawPointerEvent::Type::Up, 0, {100, 300});
                feed(RawPointerEvent::Type::Up, 1, {360, 640});
            }
            if (next == 6) in.KeyEvent(Key::Escape, true);
            // Steps cycle through 0.013, 0.016, 0.019 and 0.010 seconds for frames 1 to 4, then
            // repeat.
            const float dt = 0.01f + 0.003f * static_cast<float>(next % 4);
            // The extra 0.0001 makes the wall clock drift from the sum of the steps: after 8
            // frames the steps add up to 0.116 while the clock reads 100.1168. A replay that
            // rebuilt the clock from the steps alone would log other values.
            wall += dt + 0.0001;
            return std::optional<bladeway_app::InputSession::FrameTiming>({dt, wall});
        });
        session.Value()->Run(engine, 8, [] { return false; });
        // The recording is finished before the next block opens the same file as its input.
        ASSERT_TRUE(session.Value()->Finish().Ok());
        recordedLog = capture.Lines();
    }
    {
        // No screen size is set here, so the 720 by 1280 checked below has to come from the
        // script.
        bladeway_app::Options o;
        o.headless = true;
        o.inputScript = script;
        auto session = bladeway_app::InputSession::Open(o);
        ASSERT_TRUE(session.Ok()) << session.ErrorMessage();
        LogCapture capture;
        const bladeway_app::Options screen = session.Value()->WithScriptScreen(o);
        TestEngine engine(ScreenSettings(screen.screenWidth, screen.screenHeight), UiModules());
        // The fallback offers 1 instead of 777. The logs can only be equal if the recorded seed
        // wins over it.
        session.Value()->ChooseSeed(std::nullopt, [] { return 1u; });
        session.Value()->Attach(engine);
        EXPECT_EQ(Input::ScreenSize(), Vec2(720, 1280)); // the recorded screen, not the default
        BuildScene(engine, replayedClicks);
        // The live platform still runs during a replay; its input is ignored.
        session.Value()->SetPlatformPump([](Engine& e) {
            // If this touch got through, it would add pointer lines at 5,5 that the recorded log
            // does not have.
            e.System<Input>().PointerEvent({0, RawPointerEvent::Type::Down, {5, 5}, {0, 0}});
            return std::optional<bladeway_app::InputSession::FrameTiming>();
        });
        session.Value()->Run(engine, -1, [] { return false; }); // runs to the recorded end
        replayedLog = capture.Lines();
    }
    EXPECT_EQ(recordedClicks, 2); // a finger (between frames) and the mouse (inside frames 7 and 8)
    EXPECT_EQ(replayedClicks, 2);
    // This has to be an assertion that stops the test, since front() below needs a log that is not
    // empty.
    ASSERT_GE(recordedLog.size(), 10u);
    EXPECT_EQ(recordedLog.front(), "seed 777");
    EXPECT_NE(std::find(recordedLog.begin(), recordedLog.end(), "drag 0 at 100.0,300.0 frame 4"), recordedLog.end());
    EXPECT_NE(std::find(recordedLog.begin(), recordedLog.end(), "cancel at frame 6"), recordedLog.end());
    EXPECT_EQ(replayedLog, recordedLog);
}

// Each run gets its own data folder, so nothing the first one saves can influence the second.
TEST(InputSessionTest, ProgramRecordsAndReplaysHeadless) {
    test::TempDir dir;
    const std::string script = dir.File("session.txt");
    auto first = test::RunBladeway(
        {"--headless", "--frames", "20", "--screen", "720x1280", "--data-dir", dir.File("a"), "--record", script});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::string recorded = test::ReadFile(script);
    EXPECT_NE(recorded.find("screen 720x1280\n"), std::string::npos);
    // The line break is part of the search text, so a longer number such as 200 would not match.
    EXPECT_NE(recorded.find("end 20\n"), std::string::npos);
    // Neither the frame count nor the screen size is passed again; the script supplies both.
    auto second = test::RunBladeway({"--headless", "--data-dir", dir.File("b"), "--input", script});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(second.out, first.out);
    EXPECT_EQ(second.err, first.err);
}

TEST(InputSessionTest, MalformedScriptStopsTheProgramBeforeTheRun) {
    test::TempDir dir;
    const std::string script = dir.File("taps.txt");
    test::WriteFile(script, "bladeway-input 1\nseed 5\n3 down 0 10\n");
    auto run = test::RunBladeway({"--headless", "--frames", "5", "--data-dir", dir.File("d"), "--input", script});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.ErrLines(), std::vector<std::string>{script + ":3: expected 'N down ID X Y'"});
    EXPECT_EQ(run.out, "");
}

TEST(InputSessionTest, UnwritableRecordingIsRefusedBeforeTheRun) {
    test::TempDir dir;
    // The folder in the recording path does not exist in the fresh temporary directory, so the
    // file cannot be created.
    auto run = test::RunBladeway(
        {"--headless", "--frames", "5", "--data-dir", dir.File("d"), "--record", dir.File("missing/folder/rec.txt")});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.ErrLines(),
              std::vector<std::string>{dir.File("missing/folder/rec.txt") + ": cannot write the input recording"});
}

} // namespace

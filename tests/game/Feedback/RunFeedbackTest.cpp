// The feedback at the run's turning points as the gameplay scene wires it: the quick-time meter's
// peak and the points pop, the fury callout, and the result's camera, fade and count-up.
#include "Feedback/CoinCountUp.h"
#include "Feedback/FuryCallout.h"
#include "Feedback/QtePointsPopup.h"
#include "Feedback/ResultCameraFrame.h"
#include "Feedback/WindowFade.h"
#include "Game/GameManager.h"
#include "Game/LevelController.h"
#include "Game/Window_Result.h"
#include "GameTestEngine.h"
#include "Runtime/CharacterSystem/Character.h"
#include "Runtime/CutableSystem/CutableCharacter.h"
#include "Runtime/IntefaceSystem/QuickTimeEventController.h"
#include "Runtime/LevelSystem/Level.h"
#include "Tarn/CameraSystem/CameraManager.h"
#include "Tarn/InputSystem/InputManager.h"
#include "TestEngine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Canvas.h"

using namespace Bladeway::Runtime::IntefaceSystem;
using namespace Feedback;
using Bladeway::Runtime::LevelSystem::Level;

namespace {

// A gameplay scene taken past its start window, ready for a test to steer. The log is declared
// after the engine, so it catches messages from assembling and loading the scene, but not from the
// engine's own construction.
struct GameRun {
    GameTestEngine e{GameTestSettings(),
                     {engine::platform::Module(), engine::render::Module(), engine::physics::Module(),
                      engine::ui::Module(), engine::slicing::Module()}};
    engine::LogCapture log;
    Level* level = nullptr;
    float progress = 0;
    GameRun() {
        engine::Assemble(e, {engine::animation::Module(), engine::camerarig::Module(), engine::timeline::Module()});
        EXPECT_NE(e.Scenes().LoadScene("Gameplay"), nullptr);
        e.RunFrames(3);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << ::testing::PrintToString(log.Lines());
        Tap(); // the start window's tap
        e.RunFrames(2);
        level = LevelController::Instance()->Level();
        // The handler is registered under this object's address and writes to its progress field,
        // which is why the destructor removes it and copying is deleted.
        level->onQteUpdate.Add(this, [this](float p) { progress = p; });
    }
    // The body runs before any member is destroyed, so the engine still exists here. The level is
    // looked up afresh instead of through the stored pointer, and a missing controller or level
    // simply leaves nothing to remove.
    ~GameRun() {
        if (auto* l = LevelController::Instance() ? LevelController::Instance()->Level() : nullptr)
            l->onQteUpdate.Remove(this);
    }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;
    // Calls the input trigger directly with a press and a release and no frame between them, so no
    // raycast decides whether the tap lands.
    void Tap() {
        engine::PointerEventData tap{0, engine::Vec2(540, 960)};
        Tarn::InputSystem::InputManager::Instance()->eventTrigger->OnPointerDown(tap);
        Tarn::InputSystem::InputManager::Instance()->eventTrigger->OnPointerUp(tap);
    }
    // Puts the runner on the finish: the boss cutscene plays and, after its delay, the event opens.
    void OpenEvent() {
        // Raising the runner's finish event skips running the course. The wait is capped at 120
        // frames, so an event that never opens ends the loop and the test checks the meter itself.
        auto* runner = level->Character();
        runner->onFinishReached.Raise(*runner);
        for (int i = 0; i < 120 && !e.FindFirst<QuickTimeEventController>()->IsEnabled(); ++i) e.RunFrames(1);
    }
    // Counts log lines equal to the whole text; a line that merely contains it does not count.
    int Count(const std::string& line) const {
        int n = 0;
        for (auto& l : log.Lines()) n += l == line;
        return n;
    }
    template <class T> T& Find() {
        // EXPECT_TRUE is used because the function returns a reference, and the ASSERT macros only
        // work in functions returning void.
        T* found = e.FindFirst<T>();
        EXPECT_TRUE(found);
        return *found;
    }
};

} // namespace

TEST(RunFeedback, PerfectIsTheTopTenthOfTheLevelsPointsAndCountsEndOnTheWrittenText) {
    struct Perfect {
        int32_t points, min, max;
        bool perfect;
    };
    // For 10..100 the top tenth is 9 points wide, so the limit is 100 - 9 = 91: 91 is perfect and
    // 90 is not. A range of 5..5 has no width and its only value is perfect. The full int32 range
    // spans 4294967295, which does not fit in an int32, so the subtraction needs a wider type.
    for (const Perfect& c : std::vector<Perfect>{{100, 10, 100, true},
                                                 {91, 10, 100, true},
                                                 {90, 10, 100, false},
                                                 {10, 10, 100, false},
                                                 {5, 5, 5, true},
                                                 {INT32_MAX, INT32_MIN, INT32_MAX, true},
                                                 {0, INT32_MIN, INT32_MAX, false}})
        EXPECT_EQ(QtePointsPopup::IsPerfect(c.points, c.min, c.max, 0.1f), c.perfect)
            << c.points << " of " << c.min << ".." << c.max;

    struct Text {
        const char* text;
        bool ok;
        const char* prefix;
        int64_t number;
    };
    // A plus sign is split off as a prefix so it can be written back, while a minus belongs to the
    // number. Trailing letters, empty text and a number beyond int64 are refused as a whole.
    for (const Text& c : std::vector<Text>{{"+125", true, "+", 125},
                                           {"1040", true, "", 1040},
                                           {"-5", true, "", -5},
                                           {"+2147483647", true, "+", 2147483647},
                                           {"LEVEL", false, "", 0},
                                           {"+12x", false, "", 0},
                                           {"", false, "", 0},
                                           {"+9999999999999999999", false, "", 0}}) {
        // Fresh outputs for each row, so a value left by an earlier row cannot satisfy a later
        // one.
        std::string prefix;
        int64_t number = 0;
        EXPECT_EQ(CoinCountUp::Parse(c.text, prefix, number), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(prefix, c.prefix);
            EXPECT_EQ(number, c.number);
        }
    }
    EXPECT_EQ(CoinCountUp::CountAt(0, 125, 0), 0);
    EXPECT_EQ(CoinCountUp::CountAt(0, 125, 1), 125);
    // A fraction past 1 is held at the end value, so a late frame cannot overshoot 1040.
    EXPECT_EQ(CoinCountUp::CountAt(915, 1040, 2), 1040);
    // A float cannot hold 2147483647 and rounds it to 2147483648, so the end value has to come out
    // exactly and not through float arithmetic.
    EXPECT_EQ(CoinCountUp::CountAt(0, INT32_MAX, 1), INT32_MAX) << "no overflow at the top";
    EXPECT_GT(CoinCountUp::CountAt(0, 100, 0.5f), 50) << "eased out: fast first";
}

// A tap at the peak: the square meets the peak outline, "+max" and "PERFECT" pop where the meter
// was on their own canvas (both in-run canvases are off), and the pop goes after its time.
TEST(RunFeedback, ATapAtThePeakPopsPerfectAndAMissedEventPopsTheMinimum) {
    for (bool tapped : {true, false}) {
        SCOPED_TRACE(tapped ? "tapped at the peak" : "missed");
        // Each pass builds its own game, so the points and popup state of the tapped run do not
        // carry over to the missed one.
        GameRun r;
        r.OpenEvent();
        auto& meter = r.Find<QuickTimeEventController>();
        ASSERT_TRUE(meter.IsEnabled());
        auto& pop = r.Find<QtePointsPopup>();
        EXPECT_FALSE(pop.canvas->IsEnabled());
        if (tapped) {
            // Progress 0.5 is the middle of the meter's travel. The loop stops at the first frame
            // at or past it, which is why the side is compared with a tolerance of 3% of the size
            // range.
            for (int i = 0; i < 120 && r.progress < 0.5f; ++i) r.e.RunFrames(1);
            // The square's side at the peak is the fixed outline's: both are the middle of the meter's sizes.
            const float side = meter.qteValue->GetRectTransform()->sizeDelta.x;
            const auto* outline = r.e.Scenes().SceneAt(0)->FindObject("UI/Window_Gameplay/Canvas/Qte/PeakTop");
            ASSERT_TRUE(outline);
            const float peak = (meter.maxWidth + meter.minWidth) * 0.5f;
            EXPECT_NEAR(side, peak, (meter.maxWidth - meter.minWidth) * 0.03f);
            EXPECT_NEAR(outline->GetComponent<engine::RectTransform>()->sizeDelta.x, peak + 28, 0.5f)
                << "the bar spans the peak square and its edges";
            r.Tap();
        } else {
            // Without a tap the meter has to close by itself; 240 frames bound the wait.
            for (int i = 0; i < 240 && meter.IsEnabled(); ++i) r.e.RunFrames(1);
        }
        ASSERT_FALSE(meter.IsEnabled());
        EXPECT_TRUE(pop.canvas->IsEnabled());
        const int32_t expected = tapped ? r.level->maxQtePoints : r.level->minQtePoints;
        EXPECT_EQ(r.level->QtePoints(), expected);
        EXPECT_EQ(pop.pointsLabel->GetText(), "+" + std::to_string(expected));
        // The PERFECT label follows the outcome: active after the tap at the peak, inactive after
        // the miss, although the points pop in both cases.
        EXPECT_EQ(pop.perfect->ActiveSelf(), tapped);
        EXPECT_EQ(pop.pop->GetComponent<engine::RectTransform>()->Owner().LocalPosition(),
                  meter.qteValue->GetRectTransform()->Owner().LocalPosition())
            << "where the meter was";
        // showTime of game time: the runner's cuts meanwhile each hold the game for a blink.
        const int shown = static_cast<int>(pop.showTime * 60);
        // The count has 30 frames of slack above showTime for the hit pauses, which stretch game
        // time. The lower bound gives one frame, since the cast to int and the frame in which the
        // pop began can each shift the count.
        int frames = 0;
        for (; frames < shown + 30 && pop.canvas->IsEnabled(); ++frames) r.e.RunFrames(1);
        EXPECT_FALSE(pop.canvas->IsEnabled()) << "the pop goes after showTime";
        EXPECT_GE(frames, shown - 1) << "and not before";
    }
}

TEST(RunFeedback, FuryStartsWithItsCallout) {
    GameRun r;
    auto& callout = r.Find<FuryCallout>();
    EXPECT_FALSE(callout.callout->Owner().ActiveSelf());
    auto* runner = r.level->Character();
    auto* enemy = r.e.FindFirst<Bladeway::Runtime::CutableSystem::CutableCharacter>();
    ASSERT_TRUE(runner && enemy);
    // All the cuts are raised within one frame, up to the exact threshold. Fury is on as soon as
    // the last one returns, while the callout is checked only after a frame has run.
    for (int i = 0; i < runner->furyModeThreshold; ++i) runner->AnimatorController()->onCut.Raise(*enemy);
    ASSERT_TRUE(runner->FuryMode());
    r.e.RunFrames(1);
    EXPECT_TRUE(callout.callout->Owner().ActiveSelf());
    // showTime of game time, which the cuts' hit pauses held for a few frames.
    r.e.RunFrames(static_cast<int>(callout.showTime * 60) + 6);
    EXPECT_FALSE(callout.callout->Owner().ActiveSelf()) << "a moment, not the whole fury";
}

// The result: its camera over the finish and the boss platform, a fade of the dim, and the money
// counting up to exactly what the window wrote; the level advance is not held back by any of it.
TEST(RunFeedback, TheResultFramesTheFinishFadesInAndCountsUpToTheWrittenMoney) {
    GameRun r;
    // The money is added before the result opens because the window writes its texts during
    // GoToResult. The earned and total labels both read 125, so the total began at zero.
    LevelController::Instance()->AddMoney(125);
    auto& frame = r.Find<ResultCameraFrame>();
    GameManager::Instance()->GoToResult(true, 1);
    // No frame has run since GoToResult, so this and the checks down to the fade's first alpha
    // show what the call did by itself.
    EXPECT_EQ(r.Count("Lvl up to 1"), 1) << "the level advanced in the call";
    auto& result = r.Find<Window_Result>();
    EXPECT_EQ(result._scoreTextHolder->GetText(), "+125");
    EXPECT_EQ(result.totalScoreLabel->GetText(), "125");
    const engine::Vec3 finish = r.level->FinishPosition();
    const engine::Vec3 at = frame.Owner().Position();
    EXPECT_NEAR(at.x, finish.x + frame.offset.x, 1e-3f);
    EXPECT_NEAR(at.y, finish.y + frame.offset.y, 1e-3f);
    EXPECT_NEAR(at.z, finish.z + frame.offset.z, 1e-3f);
    // For unit vectors a dot product above 0.5 means the camera points less than 60 degrees away
    // from +Z.
    EXPECT_GT(glm::dot(frame.Owner().Forward(), engine::Vec3(0, 0, 1)), 0.5f) << "looking on up the course";

    auto& fade = r.Find<WindowFade>();
    EXPECT_FLOAT_EQ(fade.image->GetColor().a, fade.fromAlpha);
    r.e.RunFrames(10);
    // substr(1) drops the plus sign so stoi sees digits only. Ten frames in, the count must lie
    // strictly between its two ends, which shows that it is neither stuck nor finished at once.
    EXPECT_GT(std::stoi(result._scoreTextHolder->GetText().substr(1)), 0);
    EXPECT_LT(std::stoi(result._scoreTextHolder->GetText().substr(1)), 125) << "counting";
    EXPECT_GT(std::stoi(result.totalScoreLabel->GetText()), 0);
    // Seventy frames after the result opened, both the fade and the count must have reached their
    // ends exactly.
    r.e.RunFrames(60);
    EXPECT_FLOAT_EQ(fade.image->GetColor().a, fade.toAlpha);
    EXPECT_EQ(result._scoreTextHolder->GetText(), "+125") << "ends on the text the window wrote";
    EXPECT_EQ(result.totalScoreLabel->GetText(), "125");
}

/*
 * Checks the quick-time event display: a meter that shrinks and changes colour with the event's
 * progress, and a tap hint that pulses beside it. The level's onQte event switches the component
 * and the window's two canvases, while onQteUpdate carries the progress to the meter. The tap hint
 * runs on the component's own ticks instead. A newly spawned level takes over as the source of
 * these events and resets the window.
 */
#include "Runtime/IntefaceSystem/QuickTimeEventController.h"
#include "Game/LevelController.h"
#include "Game/Window_Gameplay.h"
#include "GameTestEngine.h"
#include "Runtime/LevelSystem/Level.h"
#include "TestEngine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using Bladeway::Runtime::IntefaceSystem::QuickTimeEventController;
using Bladeway::Runtime::LevelSystem::Level;

namespace {

// The in-run window with its main and event canvases, the meter and the tap hint under the event
// canvas, the level controller, and one spawned level.
struct QteMeter : ::testing::Test {
    GameTestEngine e{GameTestSettings()};
    LevelController* controller = nullptr;
    Window_Gameplay* window = nullptr;
    engine::Canvas* mainCanvas = nullptr;
    engine::Canvas* qteCanvas = nullptr;
    QuickTimeEventController* meter = nullptr;
    engine::RectTransform* meterRect = nullptr;
    engine::Image* meterImage = nullptr;
    engine::RectTransform* tapRect = nullptr;
    Level* level = nullptr;

    QteMeter() {
        // The level controller must exist before the level is spawned, since a level registers
        // itself there and the meter learns of it that way.
        controller = &e.CreateObject("Managers").AddComponent<LevelController>();
        auto& ui = e.CreateObject("Window_Gameplay");
        // Inactive until the canvases, the meter and the hint are all assigned, so activation
        // finds complete wiring.
        ui.SetActive(false);
        auto& root = e.CreateObject("Canvas", &ui);
        window = &ui.AddComponent<Window_Gameplay>();
        window->windowCanvas = &root.AddComponent<engine::Canvas>();
        mainCanvas = &e.CreateObject("Main", &root).AddComponent<engine::Canvas>();
        auto& qteObject = e.CreateObject("Qte", &root);
        qteCanvas = &qteObject.AddComponent<engine::Canvas>();
        window->main = mainCanvas;
        window->qte = qteCanvas;
        auto& meterObject = e.CreateObject("QteMeter", &qteObject);
        meterRect = &meterObject.AddComponent<engine::RectTransform>();
        meterImage = &meterObject.AddComponent<engine::Image>();
        tapRect = &e.CreateObject("TapHint", &qteObject).AddComponent<engine::RectTransform>();
        meter = &qteObject.AddComponent<QuickTimeEventController>();
        meter->gameplayWindow = window;
        meter->qteValue = meterImage;
        meter->tap = tapRect;
        // Two colour keys, green at progress 0 and red at 1, and an empty list for the second
        // argument. Halfway the blend is (0.5, 0.5, 0).
        meter->gradient = engine::Gradient({{engine::Color(0, 1, 0), 0}, {engine::Color(1, 0, 0), 1}}, {});
        // maxWidth belongs to progress 0 and minWidth to progress 1: at 0.5 the side is 400 - 300
        // * 0.5 = 250.
        meter->maxWidth = 400;
        meter->minWidth = 100;
        meter->minSize = {100, 50};
        meter->maxSize = {200, 100};
        meter->tapTime = 1;
        ui.SetActive(true);
        // Spawned after the window is active, so the meter is already listening when the level
        // registers.
        level = &SpawnLevel("Level");
        e.RunFrames(1);
    }

    Level& SpawnLevel(const std::string& name) { return e.CreateObject(name).AddComponent<Level>(); }
    bool MainShown() const { return mainCanvas->IsEnabled(); }
    bool QteShown() const { return qteCanvas->IsEnabled(); }
};

TEST_F(QteMeter, IsEnabledExactlyDuringTheEventAndSwitchesTheWindowsCanvases) {
    EXPECT_FALSE(meter->IsEnabled()) << "no per-frame work before the event";
    EXPECT_TRUE(MainShown());
    EXPECT_FALSE(QteShown());

    level->onQte.Raise(true);
    EXPECT_TRUE(meter->IsEnabled());
    EXPECT_FALSE(MainShown());
    EXPECT_TRUE(QteShown());

    level->onQte.Raise(false);
    EXPECT_FALSE(meter->IsEnabled());
    EXPECT_FALSE(MainShown()) << "after the event both canvases stay off";
    EXPECT_FALSE(QteShown());
    // Taken after the event has closed; five more frames would change it if the component still
    // ticked.
    const engine::Vec2 tapSize = tapRect->sizeDelta;
    e.RunFrames(5);
    EXPECT_EQ(tapRect->sizeDelta, tapSize) << "the tap hint rests until the next event";
    EXPECT_FALSE(MainShown());

    // The first level still exists here, so the window and the meter must follow the newest
    // registration, not wait for the old level to go.
    Level& next = SpawnLevel("NextLevel");
    EXPECT_TRUE(MainShown()) << "a spawned level resets the window";
    EXPECT_FALSE(QteShown());
    next.onQte.Raise(true);
    EXPECT_TRUE(meter->IsEnabled()) << "the new level's event reaches the meter";
    EXPECT_TRUE(QteShown());
}

TEST_F(QteMeter, TheMeterIsASquareShrinkingFromMaxToMinInTheGradientsColour) {
    // A start size that is not square shows that both sides are written, not just the width.
    meterRect->sizeDelta = {7, 3};
    struct Case {
        float progress;
        float side;
        engine::Color color;
    } cases[] = {
        {0, 400, {0, 1, 0}},     {0.5f, 250, {0.5f, 0.5f, 0}}, {1, 100, {1, 0, 0}},
        {-0.5f, 400, {0, 1, 0}}, {1.5f, 100, {1, 0, 0}},
    };
    level->onQte.Raise(true);
    for (const Case& c : cases) {
        // The size and colour are read right after the raise, with no frame between. Progress
        // outside 0..1 is clamped, so -0.5 gives 400 and 1.5 gives 100.
        level->onQteUpdate.Raise(c.progress);
        EXPECT_EQ(meterRect->sizeDelta, engine::Vec2(c.side, c.side)) << c.progress;
        const engine::Color got = meterImage->GetColor();
        EXPECT_NEAR(got.r, c.color.r, 1e-5) << c.progress;
        EXPECT_NEAR(got.g, c.color.g, 1e-5) << c.progress;
        EXPECT_NEAR(got.b, c.color.b, 1e-5) << c.progress;
    }
}

TEST_F(QteMeter, TheTapHintGrowsOverTapTimeThenStartsAgainAndRestartsWithEachEvent) {
    level->onQte.Raise(true);
    // Each tick sizes the hint for the time reached so far, then adds the tick's time.
    const float widths[] = {100, 125, 150, 175, 100, 125};
    // With tapTime 1, the fifth tick has reached 1 s, which wraps to 0 and gives 100 again; the
    // full 200 is not seen at these steps.
    for (float width : widths) {
        meter->Tick(0.25f);
        EXPECT_EQ(tapRect->sizeDelta, engine::Vec2(width, width / 2));
    }
    // Without a restart the next tick would stand at 0.5 s and give a width of 150.
    level->onQte.Raise(false);
    level->onQte.Raise(true);
    meter->Tick(0.25f);
    EXPECT_EQ(tapRect->sizeDelta, engine::Vec2(100, 50)) << "a new event starts the pulse from minSize";
}

TEST_F(QteMeter, ALevelAnnouncedAgainDoesNotDoubleItsHandlers) {
    // The level was already registered when it was spawned. A second listener would run the
    // meter's handler twice for one raise.
    controller->RegisterLevel(*level);
    EXPECT_EQ(level->onQte.Count(), 1u);
    EXPECT_EQ(level->onQteUpdate.Count(), 1u);
}

} // namespace

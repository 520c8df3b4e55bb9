/*
 * Drives the event system with queued pointer events and checks which objects receive what, and in
 * which order. A test queues presses, moves and releases, runs a frame to have them delivered,
 * then compares the log that the recorders on the surface and on chosen panels have written. An
 * entry reads as receiver, event and pointer id, with touches numbered from 0 and the mouse as -1.
 * TakeLog() also empties the log, so each comparison covers only what came since the last one. The
 * surface is a collider behind the UI, reached when no canvas element takes the pointer.
 */
#include "UiFixture.h"

#include <gmock/gmock.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace uitest {
namespace {

using Log = std::vector<std::string>;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class EventSystemTest : public UiFixture {};

TEST_F(EventSystemTest, TapGivesDownAndPotentialDragThenUpAndClick) {
    Down(0, {500, 500});
    Frame();
    EXPECT_THAT(TakeLog(), ElementsAre("Surface down 0", "Surface initializePotentialDrag 0"));
    Up(0, {500, 500});
    Frame();
    EXPECT_THAT(TakeLog(), ElementsAre("Surface up 0", "Surface click 0"));
}

TEST_F(EventSystemTest, TheUiSystemsListsFollowEventSystemsAndRayCastersAsTheyComeAndGo) {
    ASSERT_EQ(UiSystem::CurrentEventSystem(), &eventSystem);
    // One of the two casters belongs to the camera and goes away with it below, so the count runs
    // 2, 3, 2.
    EXPECT_EQ(UiSystem::Raycasters().size(), 2u);
    // A second event system after the lists were made: the first enabled one still feeds; with the
    // first one off, the second; destroyed, the second stays the only one.
    SceneObject& second = engine.CreateObject("SecondEventSystem");
    EventSystem& secondSystem = second.AddComponent<EventSystem>();
    eventSystemObject.SetActive(false);
    EXPECT_EQ(UiSystem::CurrentEventSystem(), &secondSystem);
    eventSystemObject.SetActive(true);
    EXPECT_EQ(UiSystem::CurrentEventSystem(), &eventSystem);
    Destroy(eventSystemObject);
    Frame();
    EXPECT_EQ(UiSystem::CurrentEventSystem(), &secondSystem);
    // A ray caster made later is asked; a destroyed one is not.
    SceneObject& later = engine.CreateObject("LaterCamera");
    later.AddComponent<PhysicsRaycaster>();
    EXPECT_EQ(UiSystem::Raycasters().size(), 3u);
    Destroy(camera);
    Frame();
    EXPECT_EQ(UiSystem::Raycasters().size(), 2u);
    // The first event system and the first camera are both gone, so this press can reach the
    // surface only through the second system and the later ray caster.
    Down(0, {500, 500});
    Frame();
    EXPECT_THAT(TakeLog(), ElementsAre("Surface down 0", "Surface initializePotentialDrag 0"));
}

TEST_F(EventSystemTest, DragPastTheThresholdBeginsADragAndSuppressesTheClick) {
    Down(0, {500, 500});
    MoveTo(0, {506, 506}); // 8.5 px: under the 10 px threshold
    Frame();
    EXPECT_THAT(TakeLog(), ElementsAre("Surface down 0", "Surface initializePotentialDrag 0"));
    // The distance counts from the press, not from the last move: this point is 11 px from (500,
    // 500) but only about 7.8 px from (506, 506), and the drag begins.
    MoveTo(0, {500, 511});
    Frame();
    EXPECT_THAT(TakeLog(), ElementsAre("Surface beginDrag 0", "Surface drag 0"));
    MoveTo(0, {500, 600});
    Frame();
    EXPECT_THAT(TakeLog(), ElementsAre("Surface drag 0"));
    Up(0, {500, 600});
    Frame();
    // A release after a drag gives up, then drop to what lies under the pointer, then endDrag,
    // with no click.
    EXPECT_THAT(TakeLog(), ElementsAre("Surface up 0", "Surface drop 0", "Surface endDrag 0"));
}

TEST_F(EventSystemTest, DragThresholdScalesWithTheScreen) {
    struct Case {
        Vec2 screen;
        float moved;
        bool drags;
    };
    // The threshold follows the screen size: 10 px at a width of 1080, 5 at 540 and 20 at 2160. A
    // move of exactly the threshold already drags, and these boundary values are exact in float.
    const Case cases[] = {{{1080, 1920}, 9.9f, false}, {{1080, 1920}, 10.0f, true},  {{540, 960}, 4.9f, false},
                          {{540, 960}, 5.0f, true},    {{2160, 3840}, 19.9f, false}, {{2160, 3840}, 20.0f, true}};
    for (const auto& c : cases) {
        ResizeScreen(c.screen);
        // All three events are queued for one frame, yet they are handled in order, so the move
        // can begin the drag before the release is seen.
        Down(0, {100, 100});
        MoveTo(0, {100 + c.moved, 100});
        Up(0, {100 + c.moved, 100});
        Frame();
        const Log got = TakeLog();
        const bool dragged = std::find(got.begin(), got.end(), "Surface beginDrag 0") != got.end();
        const bool clicked = std::find(got.begin(), got.end(), "Surface click 0") != got.end();
        // Every case ends in exactly one of the two outcomes: a press that became a drag must not
        // click, and one that didn't must.
        EXPECT_EQ(dragged, c.drags) << c.screen.x << "x" << c.screen.y << " moved " << c.moved;
        EXPECT_EQ(clicked, !c.drags) << c.screen.x << "x" << c.screen.y << " moved " << c.moved;
    }
}

TEST_F(EventSystemTest, LabelLetsTheTapThroughAndAButtonTakesIt) {
    SceneObject& label = Panel("Label", {100, 1700, 880, 150});
    // Both parts of the label have to step aside: the image is switched off and the text is no ray
    // cast target. Either of them would otherwise be in the way of the tap.
    label.GetComponent<Image>()->SetEnabled(false);
    auto& text = label.AddComponent<Text>();
    text.text = "LEVEL 1";
    text.raycastTarget = false;
    SceneObject& buttonObject = Panel("Button", {340, 200, 400, 200});
    auto& button = buttonObject.AddComponent<Button>();
    int clicks = 0;
    button.onClick.Add([&] { ++clicks; });

    Down(0, {540, 1775});
    Up(0, {540, 1775});
    Frame();
    EXPECT_THAT(TakeLog(),
                ElementsAre("Surface down 0", "Surface initializePotentialDrag 0", "Surface up 0", "Surface click 0"));
    // The point is inside the button, which spans 340 to 740 across and 200 to 400 up. The button
    // has no recorder, so its tap shows in the click counter and not in the log.
    Down(0, {540, 300});
    Up(0, {540, 300});
    Frame();
    EXPECT_THAT(TakeLog(), IsEmpty()); // the button took the tap; the surface saw nothing
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, TwoFingersKeepTheirIds) {
    Down(0, {200, 500});
    Down(1, {800, 500});
    Frame();
    // Finger 0 moves 100 px and begins a drag while finger 1 stays where it was pressed. The drag
    // of one must not cost the other its click.
    MoveTo(0, {200, 600});
    Up(1, {800, 500});
    Frame();
    MoveTo(0, {200, 700});
    Up(0, {200, 700});
    Frame();
    EXPECT_THAT(TakeLog(), ElementsAre("Surface down 0", "Surface initializePotentialDrag 0", "Surface down 1",
                                       "Surface initializePotentialDrag 1", "Surface beginDrag 0", "Surface drag 0",
                                       "Surface up 1", "Surface click 1", "Surface drag 0", "Surface up 0",
                                       "Surface drop 0", "Surface endDrag 0"));
    EXPECT_EQ(eventSystem.PointerData(0), nullptr); // released touches are forgotten
}

TEST_F(EventSystemTest, PressedObjectKeepsThePointerUntilRelease) {
    SceneObject& buttonObject = Panel("Button", {340, 200, 400, 200});
    auto& button = buttonObject.AddComponent<Button>();
    Record(buttonObject);
    int clicks = 0;
    button.onClick.Add([&] { ++clicks; });
    // Only the surface's recorder has hover on, so enter and exit appear in the log for the
    // surface and not for the button.
    surfaceRecorder.hover = true;

    Down(0, {540, 300});
    MoveTo(0, {545, 303});  // under the threshold; still on the button
    MoveTo(0, {540, 1000}); // off the button: a drag of the button, not of the surface
    Up(0, {540, 1000});
    Frame();
    // Up and endDrag go to the pressed button, while the drop goes to the surface that is under
    // the finger at release. The surface's exit comes last because a released touch no longer
    // hovers over anything.
    EXPECT_THAT(TakeLog(), ElementsAre("Button down 0", "Button initializePotentialDrag 0", "Surface enter 0",
                                       "Button beginDrag 0", "Button drag 0", "Button up 0", "Surface drop 0",
                                       "Button endDrag 0", "Surface exit 0"));
    EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, ReleaseOffAPressedButtonIsNoClick) {
    SceneObject& buttonObject = Panel("Button", {340, 200, 400, 200});
    auto& button = buttonObject.AddComponent<Button>();
    int clicks = 0;
    button.onClick.Add([&] { ++clicks; });
    Down(-1, {540, 300});
    Frame();
    // With no move event between, the release must be checked at its own position. The point is
    // outside the button, so there is no click; the surface, which was not pressed, gets neither
    // an up nor a drop.
    Up(-1, {1000, 1800}); // the mouse jumped away between frames
    Frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_THAT(TakeLog(), IsEmpty());
}

TEST_F(EventSystemTest, ColliderBeyondTheFarPlaneIsNotHit) {
    // The limit is inclusive: a collider at exactly 1000 is still hit, one at 1000.5 is not.
    const struct {
        float distance;
        bool hit;
    } cases[] = {{999, true}, {1000, true}, {1000.5f, false}, {5000, false}};
    for (const auto& c : cases) {
        surfaceDistance = c.distance;
        Down(0, {540, 960});
        Up(0, {540, 960});
        Frame();
        // A press that hits nothing has no receiver, so an empty log stands for a miss.
        EXPECT_EQ(!TakeLog().empty(), c.hit) << "collider at " << c.distance;
    }
}

TEST_F(EventSystemTest, TopmostCanvasTakesThePointerAndHiddenOnesDoNot) {
    SceneObject& low = Panel("Low", {0, 0, 1080, 1920});
    Record(low);
    SceneObject& topObject = engine.CreateObject("TopCanvas");
    auto& top = topObject.AddComponent<Canvas>();
    topObject.AddComponent<GraphicRaycaster>();
    // The higher sorting order puts this canvas over the fixture's one, whatever the order of
    // panels within either.
    top.sortingOrder = 5;
    SceneObject& high = Panel("High", {0, 0, 1080, 1920}, &topObject);
    Record(high);
    // Within one canvas the last sibling is on top.
    SceneObject& lowTop = Panel("LowTop", {0, 0, 540, 960});
    Record(lowTop);

    struct Step {
        std::function<void()> change;
        std::string receiver;
    };
    // The steps build on each other, each taking away the receiver of the one before: High, then
    // LowTop, then Low, and finally the surface behind the canvas. They must stay in this order.
    const Step steps[] = {
        {[] {}, "High"},
        {[&] { top.SetEnabled(false); }, "LowTop"},
        {[&] { lowTop.SetActive(false); }, "Low"},
        {[&] { canvasObject.AddComponent<CanvasGroup>().blocksRaycasts = false; }, "Surface"},
        {[&] {
             // Blocking is turned on again first, so that the pointer now reaches the surface
             // because the canvas is off and not because of the group.
             canvasObject.GetComponent<CanvasGroup>()->blocksRaycasts = true;
             canvas.SetEnabled(false);
         },
         "Surface"},
    };
    for (const auto& s : steps) {
        s.change();
        Down(0, {100, 100});
        Frame();
        const Log got = TakeLog();
        ASSERT_FALSE(got.empty()) << s.receiver;
        EXPECT_EQ(got.front(), s.receiver + " down 0");
        // The finger is lifted and the log thrown away, so the next step starts with a new press
        // and its first entry is that step's down.
        Up(0, {100, 100});
        Frame();
        TakeLog();
    }
}

TEST_F(EventSystemTest, MouseHoverEntersAndExitsAlongTheHierarchy) {
    SceneObject& panel = Panel("Panel", {0, 0, 540, 960});
    auto& panelRecorder = Record(panel);
    panelRecorder.hover = true;
    SceneObject& inner = Panel("Inner", {0, 0, 270, 480}, &panel);
    Record(inner).hover = true;
    surfaceRecorder.hover = true;
    // The point is inside Inner, which is inside Panel. Both are entered, the child before its
    // parent.
    MoveTo(-1, {100, 100});
    Frame();
    EXPECT_THAT(TakeLog(), ElementsAre("Inner enter -1", "Panel enter -1"));
    // This leaves Inner, 270 wide, but not Panel, 540 wide. Panel therefore gets no second enter
    // and no exit.
    MoveTo(-1, {400, 100});
    Frame();
    EXPECT_THAT(TakeLog(), ElementsAre("Inner exit -1"));
    // Leaving the panel for the surface reports the exit before the enter.
    MoveTo(-1, {900, 1500});
    Frame();
    EXPECT_THAT(TakeLog(), ElementsAre("Panel exit -1", "Surface enter -1"));
    Send(RawPointerEvent::Type::Scroll, -1, {900, 1500}, {0, 1});
    Frame();
    EXPECT_THAT(TakeLog(), ElementsAre("Surface scroll -1"));
}

TEST_F(EventSystemTest, ReceiversOnAParentTakeEventsOfTheirChildren) {
    SceneObject& panel = Panel("Panel", {0, 0, 540, 960});
    Record(panel);
    Panel("Decoration", {0, 0, 270, 480}, &panel); // an image with no receivers of its own
    // The press lands on Decoration, which lies over Panel. Having no receivers, it passes the
    // whole tap up to its parent.
    Down(0, {100, 100});
    Up(0, {100, 100});
    Frame();
    EXPECT_THAT(TakeLog(),
                ElementsAre("Panel down 0", "Panel initializePotentialDrag 0", "Panel up 0", "Panel click 0"));
}

TEST_F(EventSystemTest, AReceiverDestroyingItsObjectMidPressIsSafe) {
    SceneObject& panel = Panel("Panel", {0, 0, 540, 960});
    Record(panel);
    Down(0, {100, 100});
    Frame();
    // The panel goes away while finger 0 is still down on it.
    engine.Destroy(panel);
    Frame();
    // A move of 300 px would begin a drag if the panel still existed. The surface now under the
    // finger doesn't inherit the press, so the log ends with what the panel got before.
    MoveTo(0, {100, 400});
    Up(0, {100, 400});
    Frame();
    EXPECT_THAT(TakeLog(), ElementsAre("Panel down 0", "Panel initializePotentialDrag 0"));
}

// The object under a pointer is cast for with the nearest-collider caster alone (the caster of all
// hits serves RaycastAll), and only when the pointer moved, went down or up, or a ray caster or
// canvas was made: a finger held still keeps its drag without a cast per event.
TEST_F(EventSystemTest, AFingerHeldStillIsCastForOnlyWhenItMovesPressesOrTheReceiversChange) {
    int all = 0, nearest = 0;
    // Both casters report the surface at the same distance and differ only in the counter they
    // raise, which tells which one was asked.
    ui.SetColliderCaster(
        [&](const PointerRay&, uint32_t) {
            ++all;
            return std::vector<PointerRayHit>{{&surface, surfaceDistance, {0, 0, surfaceDistance}}};
        },
        [&](const PointerRay&, uint32_t) {
            ++nearest;
            return std::optional<PointerRayHit>(PointerRayHit{&surface, surfaceDistance, {0, 0, surfaceDistance}});
        });
    Down(0, {500, 500});
    // Three moves to the pressed position add no cast; only the press counts.
    for (int i = 0; i < 3; ++i) MoveTo(0, {500, 500});
    Frame();
    EXPECT_EQ(nearest, 1);
    // The first move changes the position and casts, the second reuses its result. Both still
    // arrive as drag events, which is why the log below shows drag twice.
    MoveTo(0, {500, 600});
    MoveTo(0, {500, 600});
    Frame();
    EXPECT_EQ(nearest, 2);
    EXPECT_THAT(TakeLog(), ElementsAre("Surface down 0", "Surface initializePotentialDrag 0", "Surface beginDrag 0",
                                       "Surface drag 0", "Surface drag 0"));
    // A window made under the still finger: the next event casts and finds it.
    SceneObject& windowObject = engine.CreateObject("Window");
    windowObject.AddComponent<Canvas>().sortingOrder = 5;
    windowObject.AddComponent<GraphicRaycaster>();
    Record(Panel("Cover", {0, 0, 1080, 1920}, &windowObject)).hover = true;
    // The position is unchanged; it is the new canvas that makes this event cast again. Cover is
    // entered, but the drag stays with the surface, where it began.
    MoveTo(0, {500, 600});
    Frame();
    EXPECT_EQ(nearest, 3);
    EXPECT_THAT(TakeLog(), ElementsAre("Cover enter 0", "Surface drag 0"));
    Up(0, {500, 600});
    Frame();
    EXPECT_EQ(nearest, 4);
    EXPECT_EQ(all, 0);
    // RaycastAll needs only a position. It returns both the cover and the surface behind it, and
    // is the one call here that uses the caster of all hits.
    PointerEventData at;
    at.position = {500, 600};
    EXPECT_EQ(eventSystem.RaycastAll(at).size(), 2u);
    EXPECT_EQ(all, 1);
}

TEST_F(EventSystemTest, PointerPollingSeesAPressInItsFrameOnly) {
    Down(0, {10, 20});
    // Polling sees the press as soon as it is sent, before any frame has handled it.
    EXPECT_TRUE(Input::GetPointerDown(0));
    EXPECT_TRUE(Input::AnyPointerDown());
    EXPECT_EQ(Input::PointerPosition(), Vec2(10, 20));
    EXPECT_EQ(Input::TouchCount(), 1);
    Frame();
    // The frame ends the "went down" state, while the pointer goes on being held until its
    // release.
    EXPECT_FALSE(Input::GetPointerDown(0));
    EXPECT_TRUE(Input::GetPointer(0));
    Up(0, {10, 20});
    EXPECT_TRUE(Input::GetPointerUp(0));
    EXPECT_EQ(Input::TouchCount(), 0);
}

} // namespace
} // namespace uitest

// A modal platform window (the consent dialog, an ad placeholder) takes every pointer event while
// it shows: nothing of the game under it is pressed, dragged or polled as pressed, and a finger
// that was steering when it opened is let go. Closing it gives the game its taps back.
#include "UiFixture.h"

#include <gmock/gmock.h>

#include "engine/platform/TermsOfServiceDialog.h"

namespace uitest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class PlatformWindowModalTest : public UiFixture {
protected:
    // A button of the game low on the screen, beside where the dialog's plate sits.
    SceneObject& gameButton = Panel("GameButton", {100, 60, 300, 150});
    Recorder& gameButtonRecorder = Record(gameButton);
    int closed = 0;

    void ShowDialog() {
        TermsOfServiceDialog::Builder()
            .SetTermsOfServiceLink("https://t.example/tos")
            .SetPrivacyPolicyLink("https://t.example/privacy")
            .Build()
            .Show([this] { ++closed; });
        ASSERT_TRUE(TermsOfServiceDialog::Showing());
    }
    void Tap(int id, Vec2 at) {
        Down(id, at);
        Up(id, at);
    }
    Vec2 CloseButtonCentre() {
        SceneObject* close = TermsOfServiceDialog::ShowingCloseButton();
        return close ? close->GetComponent<RectTransform>()->ScreenRect().Center() : Vec2(-1, -1);
    }
};

TEST_F(PlatformWindowModalTest, TheDialogTakesEveryTapUntilItIsClosed) {
    // A finger steering on the game (pressed, dragged) when the dialog opens.
    Down(0, {540, 900});
    MoveTo(0, {540, 1000});
    Frame();
    EXPECT_THAT(TakeLog(), ElementsAre("Surface down 0", "Surface initializePotentialDrag 0", "Surface beginDrag 0",
                                       "Surface drag 0"));
    ShowDialog();
    MoveTo(0, {600, 1000});
    Frame();
    EXPECT_THAT(TakeLog(), ElementsAre("Surface up 0", "Surface endDrag 0")) << "let go, as a finger lifted off";
    MoveTo(0, {700, 1000});
    Up(0, {700, 1000});
    Frame();
    EXPECT_THAT(TakeLog(), IsEmpty()) << "the rest of that finger's gesture reaches nothing";

    // Taps beside the plate, on the game's button and on the bare surface: nothing of the game
    // hears them, and polling sees no press.
    for (Vec2 at : {Vec2(200, 100), Vec2(20, 1900), Vec2(540, 960)}) {
        Tap(1, at);
        EXPECT_FALSE(Input::GetPointerDown(1)) << at.x << "," << at.y;
        EXPECT_FALSE(Input::AnyPointerDown());
        Frame();
        EXPECT_THAT(TakeLog(), IsEmpty()) << at.x << "," << at.y;
    }
    EXPECT_EQ(closed, 0);

    // CONTINUE closes it; the press on it was the dialog's too.
    Tap(1, CloseButtonCentre());
    EXPECT_FALSE(Input::GetPointerDown(1));
    Frame();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(TermsOfServiceDialog::Showing());
    EXPECT_THAT(TakeLog(), IsEmpty());

    // Closed: the game takes its taps again.
    Tap(1, {200, 100});
    EXPECT_TRUE(Input::GetPointerDown(1));
    Frame();
    EXPECT_THAT(TakeLog(), ElementsAre("GameButton down 1", "GameButton initializePotentialDrag 1", "GameButton up 1",
                                       "GameButton click 1"));
}

// A finger held still while the dialog opens: its next event, at the same place, is cast for again
// and finds the dialog, not the game it was over.
TEST_F(PlatformWindowModalTest, AStillFingerIsOverTheDialogOnceItOpens) {
    Down(0, {540, 900});
    Frame();
    ASSERT_EQ(eventSystem.PointerData(0)->pointerCurrentRaycast.gameObject.Get(), &surface);
    ShowDialog();
    MoveTo(0, {540, 900});
    Frame();
    EXPECT_NE(eventSystem.PointerData(0)->pointerCurrentRaycast.gameObject.Get(), &surface);
    EXPECT_THAT(TakeLog(), ElementsAre("Surface down 0", "Surface initializePotentialDrag 0", "Surface up 0"));
}

} // namespace
} // namespace uitest

// The platform backends: the headless one, and the SDL one on SDL's offscreen driver with events
// pushed into SDL's queue as a window system would deliver them.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>

#include "TestEngine.h"
#include "TestSupport.h"
#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/platform/PlatformBackend.h"
#include "engine/platform/Screen.h"

using namespace engine;

namespace {

TEST(PlatformBackendTest, HeadlessKeepsTheVirtualScreenAndQueuesPushedEvents) {
    TestEngine engine({}, {platform::Module()}); // a 1080x1920 screen, until the backend says otherwise
    auto& platform = engine.System<Platform>();
    // The backend's own 720x1280 takes over from the default size, and Screen is read only once a
    // frame has run with it.
    platform.SetBackend(CreateHeadlessBackend(720, 1280));
    EXPECT_EQ(Platform::Current(), &platform.Backend());
    EXPECT_FALSE(platform.Backend().HasGraphics());
    // Both events go in before the frame. Running it does not drain the queue, so the first take
    // returns Down then Up in push order, and the second finds nothing left.
    platform.Backend().PushPointerEvent({0, RawPointerEvent::Down, {10, 20}, {}});
    platform.Backend().PushPointerEvent({0, RawPointerEvent::Up, {10, 20}, {}});
    engine.RunFrames(1);
    EXPECT_EQ(Screen::Width(), 720);
    EXPECT_EQ(Screen::Height(), 1280);
    auto events = platform.Backend().TakePointerEvents();
    ASSERT_EQ(events.size(), 2u) << "the queue keeps events until the input system takes them";
    EXPECT_EQ(events[0].type, RawPointerEvent::Down);
    EXPECT_TRUE(platform.Backend().TakePointerEvents().empty());
}

class SdlBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::EnsureRuntimeDir();
        WindowOptions o;
        o.offscreen = true;
        o.width = 90;
        o.height = 160;
        auto b = CreateWindowBackend(o);
        // When this skips, engine is still null and the reset in TearDown does nothing.
        if (!b) BW_SKIP_OR_FAIL_IN_CI("no SDL offscreen video here: " << b.ErrorMessage());
        engine = std::make_unique<TestEngine>(EngineSettings{}, std::vector{platform::Module()});
        input = engine->FindSystem<Input>();
        // The raw pointer has to be read before the move on the next line, which empties the
        // pointer held in b.
        backend = b.Value().get();
        engine->System<Platform>().SetBackend(std::move(b.Value()));
    }
    void TearDown() override { engine.reset(); }

    // SDL copies the event into its queue, so the address of this by-value parameter need not
    // outlive the call.
    static void Push(SDL_Event e) { SDL_PushEvent(&e); }
    // x and y count from the window's top left, as SDL reports them. Passing SDL_TOUCH_MOUSEID as
    // which marks the event as synthesised from a touch.
    static SDL_Event Button(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        return e;
    }

    std::unique_ptr<TestEngine> engine;
    Input* input = nullptr;
    PlatformBackend* backend = nullptr;
};

TEST_F(SdlBackendTest, EscapeIsCancelAndTheDrawableSizeIsTheScreen) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    Push(key);
    bool cancel = false;
    // Input is read inside the frame, before its end clears the "this frame" state.
    class CancelProbe final : public EngineSystem {
    public:
        explicit CancelProbe(bool& seen) : seen_(seen) {}
        bool RunsIn(FramePhase p) const override { return p == FramePhase::Late; }
        // Or-ing keeps the flag set once a frame has seen Cancel. seen_ refers to a local of the
        // test body, which ends before TearDown destroys the engine, so frames may run only inside
        // the body.
        void Run(FramePhase, float) override { seen_ = seen_ || Input::GetButtonDown("Cancel"); }
        bool& seen_;
    };
    engine->AddSystem<CancelProbe>(cancel);
    engine->RunFrames(1);
    EXPECT_TRUE(cancel);
    // No key-up was pushed, so Escape still counts as held after the frame, although the press
    // itself lasted only for that frame.
    EXPECT_TRUE(input->IsDown(Key::Escape));
    EXPECT_EQ(Screen::Width(), 90);
    EXPECT_EQ(Screen::Height(), 160);
    EXPECT_TRUE(backend->HasGraphics());
}

TEST_F(SdlBackendTest, PointerEventsAreQueuedBottomLeftAndTouchMiceDropped) {
    Push(Button(SDL_MOUSEBUTTONDOWN, 10, 30));
    Push(Button(SDL_MOUSEBUTTONUP, 10, 30, SDL_TOUCH_MOUSEID)); // made up from a touch: dropped
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 77;
    // SDL gives finger positions as fractions of the window from its top left: x is 0.5 * 90 = 45
    // and y is (1 - 0.25) * 160 = 120 once flipped.
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    Push(finger);
    SDL_Event second = finger;
    second.tfinger.fingerId = 78;
    Push(second);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    Push(wheel);
    engine->RunFrames(1);
    const auto events = backend->TakePointerEvents();
    // Five events were pushed and one dropped, which leaves the mouse press, two fingers and the
    // wheel in push order. SDL's finger ids 77 and 78 come out as 0 and 1, while the mouse has -1
    // and so cannot clash with a touch.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].pointerId, -1);
    EXPECT_EQ(events[0].type, RawPointerEvent::Down);
    EXPECT_EQ(events[0].position, Vec2(10, 160 - 30)) << "origin at the bottom left";
    EXPECT_EQ(events[1].pointerId, 0) << "touches are numbered from 0";
    EXPECT_EQ(events[1].position, Vec2(45, 120));
    EXPECT_EQ(events[2].pointerId, 1);
    EXPECT_EQ(events[3].type, RawPointerEvent::Scroll);
    EXPECT_EQ(events[3].scroll, Vec2(0, 2));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    // The quit event is still in SDL's queue until a frame runs, so CloseRequested is checked
    // after one.
    engine->RunFrames(1);
    EXPECT_TRUE(backend->CloseRequested());
}

} // namespace

// Every window of the game at every screen shape it supports, portrait and landscape and after a
// window is resized: each state of the run is put on screen (the start window with the consent
// dialog over it, the run with its fury callout, the quick-time event at its largest, its points,
// the result, an ad's placeholder), and what the canvases draw this frame must lie on the screen
// with a margin (full-screen backdrops aside), and no two things a finger can press may overlap.
#include <gmock/gmock.h>

#include "Feedback/FuryCallout.h"
#include "Game/GameManager.h"
#include "Game/LevelController.h"
#include "Game/Window_Result.h"
#include "GameTestEngine.h"
#include "Runtime/CharacterSystem/Character.h"
#include "Runtime/CutableSystem/CutableBoss.h"
#include "Runtime/IntefaceSystem/QuickTimeEventController.h"
#include "Runtime/LevelSystem/Level.h"
#include "Tarn/Analytics/AdsEvents.h"
#include "Tarn/CameraSystem/CameraManager.h"
#include "Tarn/InputSystem/InputManager.h"
#include "TestEngine.h"
#include "engine/core/Log.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/platform/AdMediation.h"
#include "engine/platform/Input.h"
#include "engine/platform/PlatformBackend.h"
#include "engine/platform/PlatformWindows.h"
#include "engine/platform/TermsOfServiceDialog.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"

using Bladeway::Runtime::IntefaceSystem::QuickTimeEventController;
using Feedback::FuryCallout;

namespace {

struct ScreenShape {
    const char* name;
    int w, h;
};
const ScreenShape kShapes[] = {{"9:16", 1080, 1920},          {"9:16 small", 720, 1280},     {"9:19.5", 1080, 2340},
                               {"9:20", 720, 1600},           {"9:21", 1080, 2520},          {"3:4", 1536, 2048},
                               {"4:3 landscape", 2048, 1536}, {"16:9 landscape", 1920, 1080}};

// Canvas units every drawn thing keeps from the screen's edges (the layout keeps twice that).
constexpr float kMargin = 20;

std::string DescribeRect(const engine::Rect& r) {
    return "(" + std::to_string(static_cast<int>(r.x)) + "," + std::to_string(static_cast<int>(r.y)) + " " +
           std::to_string(static_cast<int>(r.width)) + "x" + std::to_string(static_cast<int>(r.height)) + ")";
}

bool RectsOverlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// What is wrong with the picture of the canvases this frame, one line a fault.
std::vector<std::string> LayoutFaults(engine::Engine& e) {
    auto& ui = *e.FindSystem<engine::UiSystem>();
    const engine::Vec2 screen = engine::Input::ScreenSize();
    std::vector<std::string> faults;
    std::vector<std::pair<std::string, engine::Rect>> pressable;
    float scale = 1;
    for (const auto& ref : ui.Canvases()) {
        engine::Canvas* canvas = ref.Get();
        if (!canvas || !canvas->IsShown() || !canvas->IsRootCanvas()) continue;
        scale = canvas->ScaleFactor();
        const float inset = kMargin * scale;
        const engine::Rect safe{inset, inset, screen.x - 2 * inset, screen.y - 2 * inset};
        for (auto* graphic : canvas->Owner().GetComponentsInChildren<engine::Graphic>()) {
            if (!graphic->Owner().ActiveInHierarchy() || !graphic->IsEnabled() || graphic->DrawColor().a <= 0) continue;
            const engine::RectTransform* rect = graphic->GetRectTransform();
            if (!rect) continue;
            const engine::Rect r = rect->ScreenRect();
            const bool fullScreen = std::abs(r.width - screen.x) < 1 && std::abs(r.height - screen.y) < 1;
            if (!fullScreen &&
                !(r.x >= safe.x - 0.5f && r.y >= safe.y - 0.5f && r.x + r.width <= safe.x + safe.width + 0.5f &&
                  r.y + r.height <= safe.y + safe.height + 0.5f))
                faults.push_back(graphic->Owner().Path() + " at " + DescribeRect(r) + " leaves the screen's margin");
            // Under a modal window only its own buttons can be pressed.
            const engine::SceneObject* modal = engine::PlatformWindows::CurrentModalWindow();
            const bool reachable = !modal || &graphic->Owner() == modal || graphic->Owner().IsChildOf(*modal);
            if (auto* press = graphic->Owner().GetComponent<engine::Selectable>();
                press && press->IsActiveAndEnabled() && graphic->raycastTarget && reachable)
                pressable.emplace_back(graphic->Owner().Path(), r);
        }
    }
    // The glyphs as drawn (a label's text may spill out of its rectangle).
    const float inset = kMargin * scale * 0.5f;
    for (const engine::UiQuad& q : ui.DrawList())
        if (q.texture == engine::UiQuad::Texture::Glyphs &&
            (q.rect.x < inset || q.rect.y < inset || q.rect.x + q.rect.width > screen.x - inset ||
             q.rect.y + q.rect.height > screen.y - inset))
            faults.push_back("a glyph at " + DescribeRect(q.rect) + " leaves the screen's margin");
    for (size_t i = 0; i < pressable.size(); ++i)
        for (size_t j = i + 1; j < pressable.size(); ++j)
            if (RectsOverlap(pressable[i].second, pressable[j].second))
                faults.push_back(pressable[i].first + " and " + pressable[j].first + " overlap");
    return faults;
}

// The gameplay scene on a virtual screen of a shape, with a fresh save (so the consent dialog
// comes up over the start window).
struct ShapedGame {
    engine::LogCapture log;
    GameTestEngine e;
    explicit ShapedGame(const ScreenShape& s) : e(Settings(s), WithGameplay()) {
        (void)e.Scenes().LoadScene("Gameplay");
        e.RunFrames(3);
    }
    static engine::EngineSettings Settings(const ScreenShape& s) {
        engine::EngineSettings settings = GameTestSettings();
        settings.screenWidth = s.w;
        settings.screenHeight = s.h;
        return settings;
    }
    static std::vector<engine::EngineModule> WithGameplay() {
        auto modules = UiModules();
        for (auto& m : GameplayModules()) modules.push_back(m);
        return modules;
    }
    Bladeway::Runtime::LevelSystem::Level& Level() { return *LevelController::Instance()->Level(); }
    void ExpectOnScreen(const std::string& state) { EXPECT_THAT(LayoutFaults(e), ::testing::IsEmpty()) << state; }
    void Resize(int w, int h) {
        e.FindSystem<engine::Platform>()->SetBackend(engine::CreateHeadlessBackend(w, h));
        e.FindSystem<engine::Input>()->SetScreenSize(engine::Vec2(w, h));
        e.RunFrames(2);
    }
    // Every state of a level, checked in turn.
    void PlayThroughTheWindows() {
        for (int i = 0; i < 120 && !engine::TermsOfServiceDialog::Showing(); ++i) e.RunFrames(1);
        ASSERT_TRUE(engine::TermsOfServiceDialog::Showing());
        ExpectOnScreen("the consent dialog over the start window");
        ASSERT_TRUE(engine::TermsOfServiceDialog::CloseShowing());
        e.RunFrames(2);
        ExpectOnScreen("the start window");

        engine::PointerEventData tap{0, engine::Vec2(10, 10)};
        Tarn::InputSystem::InputManager::Instance()->eventTrigger->OnPointerDown(tap);
        e.RunFrames(30);
        ExpectOnScreen("the run");
        auto* fury = e.FindFirst<FuryCallout>();
        ASSERT_TRUE(fury && fury->callout);
        fury->callout->Owner().SetActive(true);
        ExpectOnScreen("the run with the fury callout");
        fury->callout->Owner().SetActive(false);

        Level().onQte.Raise(true);
        Level().onQteUpdate.Raise(0); // the meter at its largest
        auto* meter = e.FindFirst<QuickTimeEventController>();
        ASSERT_TRUE(meter && meter->tap);
        meter->tap->sizeDelta = meter->maxSize; // the tap hint at the top of its pulse
        ExpectOnScreen("the quick-time event");
        Level().onQte.Raise(false);
        e.RunFrames(20);
        ExpectOnScreen("the quick-time points");

        GameManager::Instance()->GoToResult(true, 1);
        e.RunFrames(40);
        ExpectOnScreen("the result window");

        auto& ads = e.System<engine::AdMediation>();
        const std::string& unit = Tarn::Analytics::AdsEvents::interstitialAdUnitId();
        for (int i = 0; i < 1200 && !ads.IsInterstitialReady(unit); ++i) e.RunFrames(1);
        ads.ShowInterstitial(unit);
        e.RunFrames(1);
        ASSERT_TRUE(ads.ShowingAd());
        ExpectOnScreen("an ad's placeholder over the result window");
        ASSERT_TRUE(ads.CloseShowingAd());
        e.RunFrames(2);
    }
};

TEST(ScreenShapes, EveryWindowStaysOnScreenAndNothingPressableOverlaps) {
    for (const ScreenShape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        ShapedGame game(shape);
        game.PlayThroughTheWindows();
        EXPECT_EQ(game.log.Count(engine::LogLevel::Error), 0u) << ::testing::PrintToString(game.log.Lines());
    }
}

// A desktop window turned from portrait to a wide strip and back while the result shows: its card
// and CONTINUE fit the strip, and the start window after it fits the portrait window again.
TEST(ScreenShapes, AResizedWindowKeepsTheResultAndTheStartWindowOnScreen) {
    ShapedGame game(kShapes[0]);
    engine::PlayerPrefs::SetInt("accepted", 1); // the consent dialog was answered before
    engine::PointerEventData tap{0, engine::Vec2(10, 10)};
    Tarn::InputSystem::InputManager::Instance()->eventTrigger->OnPointerDown(tap);
    GameManager::Instance()->GoToResult(true, 1);
    game.e.RunFrames(40);
    for (auto [w, h] : {std::pair{1000, 600}, std::pair{600, 1000}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        game.Resize(w, h);
        game.ExpectOnScreen("the result window");
    }
    game.Resize(1080, 1920);
    game.e.FindFirst<Window_Result>()->ContinueButton()->Press();
    game.e.RunFrames(5);
    game.Resize(1000, 600);
    game.ExpectOnScreen("the start window");
}

// The quick-time meter stands above the boss's head on every shape, as the cutscene frames the
// boss (at 720x1600 its plate used to cover the head): the level's own cutscene is played to the
// event, and the top of the boss's helmet, seen by the gameplay camera, lies below the meter.
TEST(ScreenShapes, TheQuickTimeMeterStandsAboveTheBossesHead) {
    for (const ScreenShape& shape : {kShapes[0], kShapes[3], kShapes[4], kShapes[5], kShapes[7]}) {
        SCOPED_TRACE(shape.name);
        ShapedGame game(shape);
        engine::PointerEventData tap{0, engine::Vec2(10, 10)};
        Tarn::InputSystem::InputManager::Instance()->eventTrigger->OnPointerDown(tap);
        game.e.RunFrames(2);
        auto* runner = game.Level().Character();
        ASSERT_NE(runner, nullptr);
        runner->onFinishReached.Raise(*runner);
        auto* meter = game.e.FindFirst<QuickTimeEventController>();
        for (int i = 0; i < 120 && !meter->IsEnabled(); ++i) game.e.RunFrames(1);
        ASSERT_TRUE(meter->IsEnabled());
        game.e.RunFrames(1);
        auto* boss = game.e.FindFirst<Bladeway::Runtime::CutableSystem::CutableBoss>();
        auto* camera = Tarn::CameraSystem::CameraManager::Instance()->GameplayCamera();
        ASSERT_TRUE(boss && camera);
        const engine::Vec3 helmet = camera->WorldToScreenPoint(boss->Owner().Position() + engine::Vec3(0, 2.85f, 0));
        const engine::SceneObject* frame =
            game.e.Scenes().SceneAt(0)->FindObject("UI/Window_Gameplay/Canvas/Qte/QteFrame");
        ASSERT_NE(frame, nullptr);
        const engine::Rect plate = frame->GetComponent<engine::RectTransform>()->ScreenRect();
        EXPECT_GT(plate.y, helmet.y) << "the meter's plate reaches down over the boss's head";
    }
}

} // namespace

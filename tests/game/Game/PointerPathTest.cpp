#include "Game/GameManager.h"
#include "Game/Window_Result.h"
#include "GameTestEngine.h"
#include "Tarn/InputSystem/InputManager.h"
#include "TestEngine.h"
#include "engine/core/Log.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/platform/Input.h"
#include "engine/platform/PlatformBackend.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace {

// The gameplay scene with the pointer event system fed by Input; the camera ray reaches the input
// surface wherever the screen is tapped (the collider queries of the physics module stand in).
struct Screen {
    GameTestEngine e{
        GameTestSettings(),
        {engine::platform::Module(), engine::physics::Module(), engine::ui::Module(), engine::camerarig::Module()}};
    engine::Input& input = e.System<engine::Input>();
    engine::UiSystem& ui = e.System<engine::UiSystem>();
    engine::LogCapture log;
    Screen() {
        ui.SetPointerRayProvider([](const engine::SceneObject&, engine::Vec2, engine::Vec2) {
            return std::optional<engine::PointerRay>(engine::PointerRay{});
        });
        ui.SetColliderCaster([this](const engine::PointerRay&, uint32_t) {
            std::vector<engine::PointerRayHit> hits;
            if (auto* surface = e.Scenes().SceneAt(0)->FindObject("GameplayCamera/InputSurface"))
                hits.push_back({surface, 999, engine::Vec3(0, 0, 999)});
            return hits;
        });
        (void)e.Scenes().LoadScene("Gameplay");
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
        e.RunFrames(3);
    }
    void Tap(engine::Vec2 at) {
        input.PointerEvent({0, engine::RawPointerEvent::Type::Down, at, {}});
        e.RunFrames(1);
        input.PointerEvent({0, engine::RawPointerEvent::Type::Up, at, {}});
        e.RunFrames(1);
    }
    bool Logged(const std::string& line) const {
        auto lines = log.Lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

} // namespace

TEST(PointerPath, ATapAnywhereOnTheStartWindowReachesTheInputSurface) {
    for (engine::Vec2 at : {engine::Vec2(540, 1660), engine::Vec2(540, 520), engine::Vec2(20, 20)}) {
        Screen s; // the level label, the tap hint and the screen's corner all let the tap through
        s.Tap(at);
        EXPECT_TRUE(s.Logged("Lvl started 0")) << at.x << "," << at.y;
    }
}

TEST(PointerPath, TheContinueButtonTakesItsTapAndSetsUpTheNextLevel) {
    Screen s;
    s.Tap(engine::Vec2(540, 960));
    auto* result = s.e.FindFirst<Window_Result>();
    auto* game = GameManager::Instance();
    game->GoToResult(true, 1);
    s.e.RunFrames(2);
    const engine::Rect r = result->_winButton->GetComponent<engine::RectTransform>()->ScreenRect();
    s.log.Clear();
    s.Tap(engine::Vec2(r.x + r.width / 2, r.y + r.height / 2));
    EXPECT_TRUE(s.Logged("[WindowSystem] Show"));
    EXPECT_FALSE(result->IsShown());
    s.e.RunFrames(3);
    s.Tap(engine::Vec2(540, 960));
    EXPECT_TRUE(s.Logged("Lvl started 1"));
}

// A desktop window resized from portrait to landscape and back: the input surface is refitted to
// the camera's new aspect after the frame of each change, so a tap in any corner still reaches it
// (this time with the real camera rays and physics casts).
TEST(PointerPath, AfterTheWindowIsResizedATapAnywhereStillReachesTheInputSurface) {
    GameTestEngine e{
        GameTestSettings(),
        {engine::platform::Module(), engine::physics::Module(), engine::ui::Module(), engine::camerarig::Module()}};
    engine::LogCapture log;
    engine::Input& input = e.System<engine::Input>();
    // The consent dialog was answered in an earlier run, so it does not take the taps in its middle.
    engine::PlayerPrefs::SetInt("accepted", 1);
    ASSERT_NE(e.Scenes().LoadScene("Gameplay"), nullptr);
    e.RunFrames(3);
    auto* routes = Tarn::InputSystem::InputManager::Instance();
    ASSERT_TRUE(routes);
    int presses = 0;
    (*routes)[Tarn::InputSystem::PointerEventTriggerType::PointerDown].callback.Add(&presses,
                                                                                    [&presses](auto&) { ++presses; });
    for (auto [w, h] : {std::pair{1080, 1920}, std::pair{1920, 1080}, std::pair{1080, 1920}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        e.System<engine::Platform>().SetBackend(engine::CreateHeadlessBackend(w, h)); // the window's new size
        input.SetScreenSize(engine::Vec2(w, h));
        e.RunFrames(1);
        const float fw = static_cast<float>(w), fh = static_cast<float>(h);
        for (engine::Vec2 at : {engine::Vec2(4, 4), engine::Vec2(fw - 4, 4), engine::Vec2(4, fh - 4),
                                engine::Vec2(fw - 4, fh - 4), engine::Vec2(fw / 2, fh / 2)}) {
            const int before = presses;
            input.PointerEvent({0, engine::RawPointerEvent::Type::Down, at, {}});
            e.RunFrames(1);
            input.PointerEvent({0, engine::RawPointerEvent::Type::Up, at, {}});
            e.RunFrames(1);
            EXPECT_EQ(presses, before + 1) << "tap at " << at.x << "," << at.y;
        }
    }
    (*routes)[Tarn::InputSystem::PointerEventTriggerType::PointerDown].callback.Remove(&presses);
}

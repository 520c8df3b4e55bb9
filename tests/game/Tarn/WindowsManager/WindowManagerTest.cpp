/*
 * Checks which windows a WindowManager shows and hides, in what order, and what `state` it leaves
 * in each. All but the last test build a Screens world, where the windows append their name with +
 * or - to one shared string, so a whole sequence of calls is compared as text. That string already
 * holds the calls made at start-up, so a test either clears it before acting or checks those
 * calls. The last test loads a scene file with an empty slot in the window list instead.
 */
#include "Tarn/WindowsManager/WindowManager.h"
#include "GameTestEngine.h"
#include "TestEngine.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"

using namespace Tarn::WindowsManager;

namespace {

// A window that records its Show and Hide calls.
class ProbeWindow final : public WindowBase {
public:
    // Borrowed from Screens. It must be set before the first Show or Hide, because both write
    // through it without a null check.
    std::string* calls = nullptr;
    void Show() override {
        WindowBase::Show();
        *calls += Owner().Name() + "+ ";
    }
    void Hide() override {
        WindowBase::Hide();
        *calls += Owner().Name() + "- ";
    }
};

struct Screens {
    GameTestEngine e{GameTestSettings()};
    std::string calls;
    WindowManager* manager = nullptr;
    std::vector<ProbeWindow*> windows;

    // name, id, designer state; windows are started (their state applied) before the test runs.
    Screens(std::vector<std::tuple<std::string, Windows, WindowStates>> specs) {
        // The root stays inactive until the windows have their fields and are in the manager's
        // list. A Show or Hide before that would write through a null `calls`.
        auto& root = e.CreateObject("UI");
        root.SetActive(false);
        manager = &root.AddComponent<WindowManager>();
        for (auto& [name, id, state] : specs) {
            auto& obj = e.CreateObject(name, &root);
            auto& canvas = e.CreateObject("Canvas", &obj);
            auto& w = obj.AddComponent<ProbeWindow>();
            w.calls = &calls;
            w.window = id;
            w.state = state;
            w.windowCanvas = &canvas.AddComponent<engine::Canvas>();
            // Both lists follow the order of the specs, so `windows[0]` is the first spec, and the
            // expected strings can rely on the manager's order.
            windows.push_back(&w);
            manager->_windows.emplace_back(&w);
        }
        root.SetActive(true);
        e.RunFrames(1);
    }
};

} // namespace

TEST(WindowManager, ShowAndHideFollowTheRecordInArrayOrder) {
    using S = WindowStates;
    // Each row gives the starting states, one action, the exact calls expected and the states
    // afterwards. With Gameplay enabled, Show(Result, true) gives "Result+ " alone, while passing
    // false also hides Gameplay first, as it comes earlier in the list. A window already disabled
    // gets no second Hide, except from SetUp, which applies every record again.
    struct Case {
        const char* name;
        S menu, gameplay, result;
        std::function<void(WindowManager&)> act;
        const char* calls;
        S menuAfter, gameplayAfter, resultAfter;
    } cases[] = {
        {"result over gameplay", S::disabled, S::enabled, S::disabled,
         [](WindowManager& m) { m.Show(Windows::Result, true); }, "Result+ ", S::disabled, S::enabled, S::enabled},
        {"result alone", S::disabled, S::enabled, S::disabled, [](WindowManager& m) { m.Show(Windows::Result, false); },
         "Gameplay- Result+ ", S::disabled, S::disabled, S::enabled},
        {"gameplay already shown is not shown again", S::enabled, S::enabled, S::enabled,
         [](WindowManager& m) { m.Show(Windows::Gameplay, false); }, "Menu- Result- ", S::disabled, S::enabled,
         S::disabled},
        {"target earlier than a hidden window shows first", S::disabled, S::disabled, S::enabled,
         [](WindowManager& m) { m.Show(Windows::Menu, false); }, "Menu+ Result- ", S::enabled, S::disabled,
         S::disabled},
        {"unknown id still hides the others", S::enabled, S::enabled, S::disabled,
         [](WindowManager& m) { m.Show(static_cast<Windows>(9), false); }, "Menu- Gameplay- ", S::disabled, S::disabled,
         S::disabled},
        {"hide", S::enabled, S::enabled, S::disabled, [](WindowManager& m) { m.Hide(Windows::Menu); }, "Menu- ",
         S::disabled, S::enabled, S::disabled},
        {"set up re-applies the record", S::enabled, S::disabled, S::disabled, [](WindowManager& m) { m.SetUp(); },
         "Menu+ Gameplay- Result- ", S::enabled, S::disabled, S::disabled},
    };
    for (auto& c : cases) {
        Screens s({{"Menu", Windows::Menu, c.menu},
                   {"Gameplay", Windows::Gameplay, c.gameplay},
                   {"Result", Windows::Result, c.result}});
        // Starting the world has already written entries such as "Menu- ", which must not count
        // towards the action.
        s.calls.clear();
        c.act(*s.manager);
        EXPECT_EQ(s.calls, c.calls) << c.name;
        EXPECT_EQ(s.windows[0]->state, c.menuAfter) << c.name;
        EXPECT_EQ(s.windows[1]->state, c.gameplayAfter) << c.name;
        EXPECT_EQ(s.windows[2]->state, c.resultAfter) << c.name;
        for (auto* w : s.windows) {
            // The expected text also tells which windows must be off: "Gameplay- Result+ "
            // contains "Gameplay- ", so only Gameplay is checked here.
            const bool hiddenNow = std::string(c.calls).find(w->Owner().Name() + "- ") != std::string::npos;
            if (hiddenNow) { EXPECT_FALSE(w->IsShown()) << c.name; }
        }
    }
}

// The string is not cleared, so it shows the start-up calls: a disabled record causes a Hide and
// an enabled one a Show, in list order.
TEST(WindowManager, DesignerStateIsAppliedBeforeTheFirstFrame) {
    Screens s(
        {{"Menu", Windows::Menu, WindowStates::disabled}, {"Gameplay", Windows::Gameplay, WindowStates::enabled}});
    EXPECT_EQ(s.calls, "Menu- Gameplay+ ");
    EXPECT_FALSE(s.windows[0]->IsShown());
    EXPECT_TRUE(s.windows[1]->IsShown());
}

TEST(WindowManager, AWindowThatHidItselfIsHiddenAgainByTheManager) {
    Screens s({{"Menu", Windows::Menu, WindowStates::enabled}, {"Gameplay", Windows::Gameplay, WindowStates::enabled}});
    int hides = 0;
    s.windows[0]->onShow.Add(&hides, [&](bool shown) { hides += !shown; });
    // The window's own Hide leaves its record enabled, so the next Show(Menu) finds nothing to
    // change and the window stays off. Show(Gameplay, false) still sees an enabled record and
    // hides Menu again, which raises `hides` from 1 to 2.
    s.windows[0]->Hide(); // a tap: canvas off, record still enabled
    s.manager->Show(Windows::Menu, true);
    EXPECT_FALSE(s.windows[0]->IsShown());
    s.manager->Show(Windows::Gameplay, false);
    EXPECT_EQ(hides, 2);
    EXPECT_EQ(s.windows[0]->state, WindowStates::disabled);
}

TEST(WindowManager, WindowsSharingAnIdMoveTogether) {
    Screens s({{"A", Windows::Result, WindowStates::disabled}, {"B", Windows::Result, WindowStates::disabled}});
    s.calls.clear();
    // Passing false hides windows with other ids, not the second window with the same id.
    s.manager->Show(Windows::Result, false);
    EXPECT_EQ(s.calls, "A+ B+ ");
    s.manager->Hide(Windows::Result);
    EXPECT_EQ(s.calls, "A+ B+ A- B- ");
}

TEST(WindowManager, EmptySlotsAreReportedAtLoadAndSkipped) {
    test::TempDir dir;
    WriteIn(
        dir, "Windows.scene.json",
        R"({"objects": [{"name": "UI", "components": [{"type": "WindowManager", "fields": {"_windows": [null]}}]}]})");
    GameTestEngine e(GameTestSettings(dir.Path()));
    // Capturing starts after the engine is built, so the single error counted below comes from
    // loading the scene.
    engine::LogCapture log;
    ASSERT_NE(e.Scenes().LoadScene("Windows"), nullptr);
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("Windows.scene.json"));
    EXPECT_TRUE(log.Contains("WindowManager._windows[0]"));
    WindowManager::Instance()->Show(Windows::Menu, false); // no crash
}

/*
 * Plays the game's whole loop over the real gameplay scene: set-up, start window, tap, run, result
 * window, continue and the next level. A test builds a Game, sets the saved player values or
 * GameManager's fields, loads the scene and then steps frames, calling the windows' own methods
 * instead of playing a level to its end. Results are read from the captured log, PlayerStatistics,
 * the window labels and the LevelController singleton. Frame counts matter: set-up runs in the
 * first frame and the level scene loads in the one after, so a test that needs a live level steps
 * past both before it taps.
 */
#include "Feedback/TotalMoneyLabel.h"
#include "Game/GameManager.h"
#include "Game/IClearable.h"
#include "Game/IResetable.h"
#include "Game/LevelController.h"
#include "Game/Window_Gameplay.h"
#include "Game/Window_Menu.h"
#include "Game/Window_Result.h"
#include "GameTestEngine.h"
#include "Tarn/CameraSystem/CameraManager.h"
#include "Tarn/InputSystem/InputManager.h"
#include "Tarn/PlayerStats/PlayerStatistics.h"
#include "Tarn/WindowsManager/WindowManager.h"
#include "TestEngine.h"
#include "engine/core/Log.h"
#include "engine/io/AssetCatalogue.h"
#include "engine/platform/Input.h"

using Bladeway::Runtime::LevelSystem::Level;
using Tarn::PlayerStats::PlayerStatistics;

namespace {

// The real gameplay scene over the real content, with an optional folder of extra test content.
struct Game {
    // Declaration order counts: the engine's settings take this folder's path, so the folder has
    // to be built before the engine, and it is destroyed after it. The log comes last, so nothing
    // logged while the engine is built is in the counts.
    test::TempDir extra;
    GameTestEngine e;
    engine::LogCapture log;
    explicit Game(uint64_t seed = 1) : e(GameTestSettings(extra.Path(), "", seed)) {}

    // Loads the gameplay scene; `tune` may change GameManager's designer values before its first frame.
    void Start(const std::function<void(GameManager&)>& tune = {}) {
        // Start has to return void, because a failing ASSERT_NE leaves the function with a bare
        // return.
        engine::Assemble(e, GameplayModules());
        ASSERT_NE(e.Scenes().LoadScene("Gameplay"), nullptr);
        // GameManager::Instance() exists only once the scene is loaded, and set-up reads the
        // fields in the first frame, so this is the one moment to change them.
        if (tune) tune(*GameManager::Instance());
    }
    void Frames(int n) { e.RunFrames(n); }
    // The press goes straight to the trigger, not through the platform's input queue, so its
    // effects can be checked on the next statement without running a frame.
    void Tap() {
        auto* input = Tarn::InputSystem::InputManager::Instance();
        engine::PointerEventData tap{0, engine::Vec2(540, 960)};
        input->eventTrigger->OnPointerDown(tap);
    }
    Window_Menu* Menu() { return e.FindFirst<Window_Menu>(); }
    Window_Result* Result() { return e.FindFirst<Window_Result>(); }
    Window_Gameplay* Gameplay() { return e.FindFirst<Window_Gameplay>(); }
    // Compares whole lines, so "Lvl started 1" does not count "Lvl started 10"; each match adds 1
    // through the bool.
    int Count(const std::string& line) const {
        int n = 0;
        for (auto& l : log.Lines()) n += l == line;
        return n;
    }
    void Win() { Gameplay()->GoToResultWin(); }
    void Continue() { Result()->ContinueButton()->Press(); }
};

} // namespace

// The rows spell out when set-up waits for a tap. With onlyFirst the window shows only at the
// first set-up and the limit is ignored: level 5 with limit 2 still gets it. Otherwise -1 means at
// any level, and another limit means while the level is below it: 2 < 3 waits, 3 < 3 starts by
// itself.
TEST(GameFlow, StartWindowRule) {
    struct Case {
        bool onlyFirst;
        bool firstSetUpDone; // a set-up already ran in this run of the program
        int32_t apearsUntil;
        int32_t level;
        bool startWindow;
    } cases[] = {
        {true, false, 2, 5, true},  {true, true, -1, 0, false}, {false, false, -1, 7, true},
        {false, true, -1, 0, true}, {false, false, 3, 2, true}, {false, false, 3, 3, false},
        {false, true, 3, 4, false},
    };
    for (const Case& c : cases) {
        Game g;
        // Saved before Start, so the first set-up already sees the row's level.
        PlayerStatistics::SetLevel(c.level);
        g.Start([&](GameManager& gm) {
            gm._apearsOnlyFirstLvlAfterRestart = c.onlyFirst;
            gm._apearsUntil = c.apearsUntil;
        });
        g.Frames(3);
        // A second set-up is reached by finishing a run and continuing. The tap starts the run
        // where the first set-up shows the window; in the row with level 4 and limit 3 the run is
        // already going.
        if (c.firstSetUpDone) {
            g.Tap();
            g.Frames(2);
            g.Win();
            // The win has moved the level up by one, so the row's level is put back before
            // Continue runs the next set-up.
            PlayerStatistics::SetLevel(c.level);
            // Drops the first run's lines, which may hold the same "Lvl started" text and would
            // spoil the count below.
            g.log.Clear();
            g.Continue();
            g.Frames(3);
        }
        const std::string started = "Lvl started " + std::to_string(c.level);
        SCOPED_TRACE(testing::Message() << "onlyFirst " << c.onlyFirst << " done " << c.firstSetUpDone << " until "
                                        << c.apearsUntil << " level " << c.level);
        EXPECT_EQ(g.Menu()->IsWaitingForTap(), c.startWindow);
        // Without a window the level must have started by itself; with one, not before the tap.
        EXPECT_EQ(g.Count(started), c.startWindow ? 0 : 1);
        if (c.startWindow) {
            g.Tap();
            g.Frames(1);
            EXPECT_EQ(g.Count(started), 1);
        }
    }
}

TEST(GameFlow, ARunFromTapToNextLevelLogsTheDesignLines) {
    Game g;
    g.Start();
    g.Frames(3);
    EXPECT_EQ(g.Count("NEW GAME STARTED"), 1);
    EXPECT_EQ(g.Count("[WindowSystem] Show"), 1);
    g.Tap();
    g.Tap(); // only the first press reaches MenuHided
    EXPECT_EQ(g.Count("Lvl started 0"), 1);
    g.Win();
    EXPECT_EQ(g.Count("Lvl up to 1"), 1);
    EXPECT_EQ(PlayerStatistics::Level(), 1);
    auto lines = g.log.Lines();
    // Gives the index of the first match, or the line count when there is none. A missing later
    // line would therefore still pass EXPECT_LT, which is why the counts above check that each
    // line is present.
    auto at = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) - lines.begin(); };
    EXPECT_LT(at("Lvl started 0"), at("Lvl up to 1"));
    EXPECT_LT(at("[WindowSystem] Show"), at("Lvl started 0"));
}

// The banking of the run's money and the level advance reach the store as one commit, so a kill
// between them cannot pay the level twice; every reader still sees the new values at once.
TEST(GameFlow, TheEndOfALevelIsOneCommit) {
    Game g;
    g.Start();
    g.Frames(3);
    g.Tap();
    // Added after the tap, since the start of a run sets its money back to 0.
    LevelController::Instance()->AddMoney(40);
    engine::Preferences& prefs = g.e.System<engine::PreferenceStore>().Prefs();
    // Read only now, so the writes made by loading and starting are left out and the difference is
    // the win's alone.
    const uint64_t before = prefs.ChangeSets();
    g.Win();
    EXPECT_EQ(prefs.ChangeSets(), before + 1);
    EXPECT_EQ(g.Result()->totalScoreLabel->GetText(), "40");
    // One stored string carries the new level, the total and the last earnings together, so no
    // reader can find one without the others.
    EXPECT_EQ(prefs.GetString("PlayerData"), R"({"level":1,"totalStars":0,"money":40,"lastEarned":40,"keys":0})");
}

// The total starts at 915 and the run earns 125, so 1040 is banked on either outcome. The 9 set
// before the tap must be gone by then; if the start did not reset it, the total would come to
// 1049.
TEST(GameFlow, RunMoneyIsResetAtSetUpAndStartAndBankedWonOrLost) {
    for (bool won : {true, false}) {
        Game g;
        PlayerStatistics::SetMoney(915);
        g.Start();
        g.Frames(3);
        auto* controller = LevelController::Instance();
        controller->SetMoney(9);
        g.Tap();
        EXPECT_EQ(controller->Money(), 0); // reset at the start
        controller->AddMoney(125);
        if (won) g.Gameplay()->GoToResultWin();
        else g.Gameplay()->GoToResultFail();
        EXPECT_EQ(PlayerStatistics::Money(), 1040);
        EXPECT_EQ(g.Result()->_scoreTextHolder->GetText(), "+125");
        EXPECT_EQ(g.Result()->totalScoreLabel->GetText(), "1040");
        EXPECT_EQ(PlayerStatistics::Level(), won ? 1 : 0); // a lost run plays the same level again
        EXPECT_EQ(g.Result()->_winHolder->ActiveSelf(), won);
        g.Continue();
        EXPECT_EQ(controller->Money(), 0); // reset at set-up
        // Checked without running a frame: Continue hides the window and resets the run's money
        // within the press itself.
        EXPECT_FALSE(g.Result()->IsShown());
    }
}

// A tap that comes between Continue and the arrival of the new scene is held, not lost and not
// spent on the old level. The start is then raised once the new level is there.
TEST(GameFlow, ATapRightAfterContinueStartsTheNewLevelsRun) {
    Game g;
    g.Start();
    g.Frames(3);
    g.Tap();
    g.Win();
    g.Frames(2);
    // Kept as an id and not as a pointer, because the old scene is destroyed and a new one could
    // be given the same address.
    const int oldScene = LevelController::Instance()->LevelScene()->InstanceId();
    int sceneAtStart = 0;
    // The scene is noted while the event is being raised. Looking it up after the frames below
    // would show the new level even if the run had started on the old one.
    GameManager::LevelStarted().Add(&sceneAtStart, [&](int32_t) {
        sceneAtStart = LevelController::Instance()->Level()->Owner().OwnerScene()->InstanceId();
    });
    g.Continue();
    // The old level is still live (its scene unloads next frame), so the start window is armed.
    ASSERT_TRUE(g.Menu()->IsWaitingForTap());
    g.Tap();
    EXPECT_EQ(g.Count("Lvl started 1"), 0);
    EXPECT_TRUE(GameManager::Instance()->IsStartHeld());
    g.Frames(3);
    EXPECT_EQ(g.Count("Lvl started 1"), 1);
    // Zero means the handler never ran, and it would also pass the comparison with oldScene, so it
    // is ruled out first.
    EXPECT_NE(sceneAtStart, 0);
    EXPECT_NE(sceneAtStart, oldScene);
    EXPECT_EQ(LevelController::Instance()->LevelSceneName(), "Level_1");
}

// Without a start window nothing but the level's own arrival can delay the start. The handler
// reads the level during the event, so a start raised too early would leave a null pointer here.
TEST(GameFlow, AnAutoStartedLevelWaitsForItsLevelToRegister) {
    Game g;
    Level* levelAtStart = nullptr;
    GameManager::LevelStarted().Add(&levelAtStart,
                                    [&](int32_t) { levelAtStart = LevelController::Instance()->Level(); });
    // Level 0 is not below a limit of 0, so set-up shows no start window and the run begins
    // without a tap.
    g.Start([](GameManager& gm) { gm._apearsUntil = 0; });
    g.Frames(1); // set-up ran; the level scene loads in the next frame
    EXPECT_EQ(g.Count("Lvl started 0"), 0);
    g.Frames(2);
    EXPECT_EQ(g.Count("Lvl started 0"), 1);
    EXPECT_NE(levelAtStart, nullptr);
}

TEST(GameFlow, TheSameSceneTwiceInARowBindsTheNewCopy) {
    Game g;
    WriteIn(g.extra, "OneLevel.asset.json", R"({"type": "LevelsData", "fields": {"_levels": ["LevelSetting_0"]}})");
    // The file was written after the engine was built, so the catalogue has to look through its
    // folders again before the reference to OneLevel can be resolved.
    g.e.System<engine::AssetCatalogue>().Rescan();
    g.Start([](GameManager& gm) { gm._levelsData = engine::AssetRef<Tarn::Core::Levels::LevelsData>("OneLevel"); });
    g.Frames(3);
    const int firstId = LevelController::Instance()->LevelScene()->InstanceId();
    g.Tap();
    g.Win();
    g.Continue(); // level 1 of a one-level catalogue: Level_0 again
    g.Frames(3);
    engine::Scene* scene = LevelController::Instance()->LevelScene();
    ASSERT_NE(scene, nullptr);
    // The scene name is the same both times, so only the instance id tells a fresh copy from the
    // old one. The checks that follow make sure the controller's level and the active scene both
    // belong to that copy.
    EXPECT_NE(scene->InstanceId(), firstId);
    EXPECT_EQ(LevelController::Instance()->Level()->Owner().OwnerScene(), scene);
    EXPECT_EQ(g.e.Scenes().ActiveScene(), scene);
}

// Level 0 leads to Broken, then to NoLevel and at last to LevelSetting_2, which gives two errors.
// Level 1 begins at NoLevel and gives one, although Broken stands earlier in the list.
TEST(GameFlow, AnUnloadableSceneFallsBackToAnotherLevel) {
    Game g;
    WriteIn(g.extra, "Broken.asset.json", R"({"type": "LevelsSetting", "fields": {"sceneName": "Level_Missing"}})");
    WriteIn(g.extra, "Empty.scene.json", R"({"objects": [{"name": "Nothing"}]})");
    WriteIn(g.extra, "NoLevel.asset.json", R"({"type": "LevelsSetting", "fields": {"sceneName": "Empty"}})");
    WriteIn(g.extra, "Mixed.asset.json",
            R"({"type": "LevelsData", "fields": {"_levels": ["Broken", "NoLevel", "LevelSetting_2"]}})");
    g.e.System<engine::AssetCatalogue>().Rescan();
    for (int32_t level : {0, 1}) {
        g.log.Clear();
        PlayerStatistics::SetLevel(level);
        // One Game serves both passes. Only the first finds no GameManager and loads the scene;
        // the second goes on from the running level through a lost run and Continue.
        if (!GameManager::Instance()) {
            g.Start(
                [](GameManager& gm) { gm._levelsData = engine::AssetRef<Tarn::Core::Levels::LevelsData>("Mixed"); });
        } else {
            g.Tap();
            g.Gameplay()->GoToResultFail();
            PlayerStatistics::SetLevel(level);
            g.Continue();
        }
        g.Frames(4);
        // Level 0 names a missing scene and falls back to the first other entry, whose scene holds no
        // Level; each failing scene is named once, then a loadable one is played.
        EXPECT_EQ(g.log.Count(engine::LogLevel::Error), level == 0 ? 2u : 1u) << level;
        if (level == 0) { EXPECT_TRUE(g.log.Contains("'Level_Missing' cannot be loaded")); }
        EXPECT_TRUE(g.log.Contains("'Empty'")) << level;
        EXPECT_EQ(LevelController::Instance()->LevelSceneName(), "Level_2");
        // Falling back changes the scene that is played, not the player's saved level number.
        EXPECT_EQ(PlayerStatistics::Level(), level);
        EXPECT_NE(LevelController::Instance()->Level(), nullptr);
    }
}

// The extra controller destroys itself while it is being added, so the singleton keeps pointing to
// the first. The 10 earned through that one must reach the total once and in full.
TEST(GameFlow, ASecondLevelControllerIsRejectedAndBanksNothing) {
    Game g;
    g.Start();
    g.Frames(3);
    auto& obj = g.e.CreateObject("Extra");
    auto& second = obj.AddComponent<LevelController>();
    EXPECT_TRUE(second.IsDestroyed());
    EXPECT_NE(LevelController::Instance(), &second);
    g.Frames(1);
    g.Tap();
    LevelController::Instance()->AddMoney(10);
    g.Win();
    EXPECT_EQ(PlayerStatistics::Money(), 10);
}

TEST(GameFlow, FrameRateAndTheOrderOfTheFinishEvents) {
    Game g;
    g.Start();
    GameManager& gm = *GameManager::Instance();
    EXPECT_EQ(g.e.TargetFrameRate(), 60);
    int raised = 0;
    GameManager::onFrameRateChanged().Add(&raised, [&](GameManager::TargetFrameRate) { ++raised; });
    g.e.SetTargetFrameRate(45); // the platform's value, to see whether the setter touches it
    // 60 is already the current rate, so this call must raise no event and must leave the 45 above
    // in place; only the change to 30 does both.
    gm.SetFrameRate(GameManager::TargetFrameRate::FPS_60);
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(g.e.TargetFrameRate(), 45);
    gm.SetFrameRate(GameManager::TargetFrameRate::FPS_30);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(g.e.TargetFrameRate(), 30);

    g.Frames(3);
    g.Tap();
    std::vector<std::string> order;
    // The handlers record the counters as they stand during each event. Won still reads 0 in
    // LevelFinished and Place still reads 0 in WinEvent, so a listener sees the values from before
    // this win; Place is 1 only afterwards.
    GameManager::LevelFinished().Add(&order, [&](bool, int32_t, int32_t level) {
        order.push_back("finished " + std::to_string(level) + " won " + std::to_string(gm.Won()));
    });
    GameManager::WinEvent().Add(&order, [&](bool) { order.push_back("win place " + std::to_string(gm.Place())); });
    g.Win();
    EXPECT_EQ(order, (std::vector<std::string>{"finished 0 won 0", "win place 0"}));
    EXPECT_EQ(gm.Place(), 1);
}

TEST(GameFlow, WindowsShowTheLevelTheMoneyAndTheirCanvases) {
    Game g;
    g.Start();
    g.Tap(); // before any level is spawned: nothing happens
    g.Frames(3);
    EXPECT_EQ(g.Count("Lvl started 0"), 0);
    // The level is shown once, by the in-run window's label; the start window shows the total money.
    EXPECT_EQ(g.Gameplay()->_levelText->GetText(), "LEVEL 1");
    auto* total = g.e.FindFirst<Feedback::TotalMoneyLabel>();
    ASSERT_TRUE(total && total->label);
    EXPECT_EQ(total->label->GetText(), "0");
    EXPECT_TRUE(total->label->Owner().ActiveInHierarchy());

    Window_Gameplay& w = *g.Gameplay();
    // The end of the quick-time event does not bring the main canvas back: both stay off until the
    // next level spawns.
    w.OnQte(true);
    EXPECT_FALSE(w.main->IsEnabled());
    EXPECT_TRUE(w.qte->IsEnabled());
    w.OnQte(false);
    EXPECT_FALSE(w.main->IsEnabled());
    EXPECT_FALSE(w.qte->IsEnabled());
    w.OnLevelSpawn();
    EXPECT_TRUE(w.main->IsEnabled());
    EXPECT_FALSE(w.qte->IsEnabled());

    // The result window: its camera is on exactly while it shows, its button continues once.
    auto* cameras = g.e.FindFirst<Tarn::CameraSystem::CameraManager>();
    g.Result()->hideGameplay = true;
    g.Tap();
    EXPECT_FALSE(cameras->ResultCamera()->IsEnabled());
    g.Win();
    EXPECT_TRUE(cameras->ResultCamera()->IsEnabled());
    EXPECT_FALSE(cameras->GameplayCamera()->IsEnabled());
    // Showing a window that is already up must not add its listeners again, or one press would
    // continue twice.
    Tarn::WindowsManager::WindowManager::Instance()->Show(Tarn::WindowsManager::Windows::Result, true);
    // Shown twice: continue and the press's tween once each, beside the click's sound (UiSounds).
    EXPECT_EQ(g.Result()->_winButton->onClick.Count(), 3u);
    g.Continue();
    EXPECT_FALSE(cameras->ResultCamera()->IsEnabled());
    EXPECT_TRUE(cameras->GameplayCamera()->IsEnabled());
    EXPECT_EQ(g.Result()->_winButton->onClick.Count(), 1u) << "only the click's sound stays";
    g.Frames(3);
    EXPECT_EQ(g.Gameplay()->_levelText->GetText(), "LEVEL 2");
}

namespace {
// Counts the sweeps that reach it through the two interfaces. Both pointers must be set before the
// first sweep, as the methods write through them without a check.
class Resettable final : public engine::Component, public IResetable, public IClearable {
public:
    int* resets = nullptr;
    int* clears = nullptr;
    void ResetObj() override { ++*resets; }
    void Clear() override { ++*clears; }
};
} // namespace

TEST(GameFlow, SetUpsSwapTheLevelSceneAndSweepsReachLevelObjects) {
    Game g;
    g.Start();
    // Registered before the first frame, so the first level counts too: one spawn now and one
    // after Continue make the 2 expected at the end.
    int spawned = 0;
    LevelController::Instance()->onSpawnLevel.Add(&spawned, [&](Level&) { ++spawned; });
    engine::Scene* gameplay = g.e.Scenes().ActiveScene();
    g.Frames(3);
    engine::Scene* first = LevelController::Instance()->LevelScene();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(g.e.Scenes().ActiveScene(), first);
    EXPECT_EQ(g.e.Scenes().SceneCount(), 2u);
    // Cleared so that the sweep's single line can be compared with the whole log.
    g.log.Clear();
    LevelController::Instance()->ResetObjects();
    EXPECT_EQ(g.log.Lines(), (std::vector<std::string>{"Lvl objects reset"}));

    int resets = 0, clears = 0;
    auto& obj = g.e.CreateObject("Prop"); // made during the run: it belongs to the level scene
    auto& prop = obj.AddComponent<Resettable>();
    prop.resets = &resets;
    prop.clears = &clears;
    // Turns false once the object is destroyed, so it can be tested after the level has gone, when
    // a plain reference would dangle.
    const engine::Ref<engine::SceneObject> propRef(&obj);
    LevelController::Instance()->ResetObjects();
    LevelController::Instance()->ClearLvl();
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(clears, 1);

    g.Tap();
    g.Win();
    g.Continue();
    EXPECT_EQ(g.e.Scenes().ActiveScene(), gameplay); // nothing new lands in the scene that goes
    g.Frames(3);
    EXPECT_EQ(spawned, 2);
    // Still two, the gameplay scene and one level: the old level was unloaded, not left beside the
    // new one.
    EXPECT_EQ(g.e.Scenes().SceneCount(), 2u);
    EXPECT_FALSE(propRef); // went with its level
    EXPECT_EQ(g.e.Scenes().ActiveScene(), LevelController::Instance()->LevelScene());
}

TEST(GameFlow, TheCancelButtonQuitsAndAStartWindowWithoutTapNeverStarts) {
    Game g;
    // Brings in the Input system, which this test needs to send a key; the other tests press
    // through the trigger and do without it.
    engine::Assemble(g.e, {engine::platform::Module()});
    auto& input = g.e.System<engine::Input>();
    g.Start();
    g.Menu()->_hideByTap = false;
    g.Frames(3);
    g.Tap();
    g.Frames(2);
    EXPECT_EQ(g.Count("Lvl started 0"), 0);
    EXPECT_FALSE(g.e.QuitRequested());
    // The key event only records the press; the quit request follows in the next frame.
    input.KeyEvent(engine::Key::Escape, true);
    g.Frames(1);
    EXPECT_TRUE(g.e.QuitRequested());
}

// When gameplay stays visible, the result camera is an overlay in the gameplay camera's stack.
// When it is hidden, the stack is empty and the result camera becomes a base camera that draws by
// itself.
TEST(GameFlow, AResultThatHidesGameplayDrawsItsCameraOnItsOwn) {
    for (bool hide : {false, true}) {
        Game g;
        g.Start();
        g.Result()->hideGameplay = hide; // before the window's first frame
        g.Frames(1);
        auto* cameras = Tarn::CameraSystem::CameraManager::Instance();
        ASSERT_NE(cameras->GameplayCameraData(), nullptr);
        ASSERT_NE(cameras->ResultCameraData(), nullptr);
        EXPECT_EQ(cameras->GameplayCameraData()->cameraStack.empty(), hide);
        EXPECT_EQ(cameras->ResultCameraData()->renderType,
                  hide ? engine::CameraRenderType::Base : engine::CameraRenderType::Overlay);
        EXPECT_NE(cameras->MainCameraTransposer(), nullptr);
        EXPECT_NE(cameras->MainCameraComposer(), nullptr);
    }
}

// The level number is a 32-bit count shown plus one: at its largest the label counts on in 64 bits
// instead of overflowing (the sanitizer build runs this), and the start window shows the total.
TEST(GameFlow, TheLargestLevelNumberIsLabelledWithoutOverflow) {
    struct Case {
        int32_t level, money;
        const char* label;
        const char* total;
    };
    // Only the level is shown plus one, so 41 reads "LEVEL 42" while 1040 stays "1040".
    const Case cases[] = {{INT32_MAX, INT32_MAX, "LEVEL 2147483648", "2147483647"}, {41, 1040, "LEVEL 42", "1040"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Game g;
        PlayerStatistics::SetLevel(c.level);
        PlayerStatistics::SetMoney(c.money);
        g.Start();
        g.Frames(3);
        EXPECT_EQ(g.Gameplay()->_levelText->GetText(), c.label);
        auto* total = g.e.FindFirst<Feedback::TotalMoneyLabel>();
        ASSERT_TRUE(total && total->label);
        EXPECT_EQ(total->label->GetText(), c.total);
    }
}

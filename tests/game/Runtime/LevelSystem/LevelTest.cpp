/*
 * Checks a level from activation to its result: the runner is put on the start, the finish starts
 * a boss cutscene, a quick-time event pauses it, and a tap or the end of the event pays points
 * before the cutscene resumes. The result is announced once the cutscene has stopped. The LevelRun
 * fixture builds the managers and an inactive level, which a test may alter before activating it.
 * Its journal records the event's signals in order, and its results list records what the game
 * manager announces.
 */
#include <algorithm>
#include <functional>

#include "Additions/VibrateControllerStandIn.h"
#include "Game/GameManager.h"
#include "Game/LevelController.h"
#include "GameTestEngine.h"
#include "RefusingVibrator.h"
#include "Runtime/CharacterSystem/Character.h"
#include "Runtime/CharacterSystem/CharacterAnimatorController.h"
#include "Runtime/LevelSystem/Level.h"
#include "Tarn/CameraSystem/CameraManager.h"
#include "Tarn/InputSystem/InputManager.h"
#include "Tarn/InputSystem/PointerEventTrigger.h"
#include "Tarn/Vibrator/Vibrator.h"
#include "TestEngine.h"
#include "engine/animation/Animator.h"
#include "engine/camerarig/CameraBrain.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/timeline/PlayableDirector.h"

using Bladeway::Runtime::LevelSystem::Level;

TEST(Level, DefaultsEventsAndItsDesignerContract) {
    GameTestEngine e(GameTestSettings());
    engine::LogCapture log;
    auto& obj = e.CreateObject("Level");
    auto& level = obj.AddComponent<Level>();
    // The missing controller is reported while the component is being added, before any frame
    // runs.
    EXPECT_TRUE(log.Contains("no LevelController")); // a level outside the game says why it is not played
    EXPECT_EQ(level.StartPosition(), engine::Vec3(0, 0, 0));
    EXPECT_EQ(level.FinishPosition(), engine::Vec3(0, 0, 1));

    int calls = 0;
    level.onQte.Add(&calls, [&](bool) { ++calls; });
    // Listeners are removed by the key they were added with, here the address of calls. Raising an
    // event with no listeners left is allowed and does nothing.
    level.onQte.Remove(&calls);
    EXPECT_FALSE(level.onQte.HasListeners());
    level.onQte.Raise(true);
    level.onQteUpdate.Raise(0.5f);
    EXPECT_EQ(calls, 0);

    test::TempDir dir;
    // startPosition is left at its default (0, 0, 0), so this finishPosition makes a course
    // without length. Both bad fields must be reported from the same load.
    WriteIn(dir, "Bad.scene.json", R"({"objects": [{"name": "Level", "components": [{"type": "Level", "fields":
        {"qteDuration": 0, "finishPosition": [0, 0, 0]}}]}]})");
    GameTestEngine e2(GameTestSettings(dir.Path()));
    engine::LogCapture log2;
    (void)e2.Scenes().LoadScene("Bad");
    EXPECT_TRUE(log2.Contains("Bad.scene.json: object 'Level': Level.qteDuration: must be > 0"));
    EXPECT_TRUE(log2.Contains("Level.finishPosition"));
}

// The level run: finish, cutscene, quick-time event, result.

namespace {

using Bladeway::Runtime::CharacterSystem::Character;
using Bladeway::Runtime::CharacterSystem::CharacterAnimatorController;

// A cutscene of `seconds` with the tracks named (each of its usual kind; others are activation).
std::shared_ptr<engine::TimelineAsset> Cutscene(std::vector<std::string> tracks, double seconds = 1.0) {
    auto asset = std::make_shared<engine::TimelineAsset>();
    asset->duration = seconds;
    // The track name selects the kind, so an unfamiliar name such as Confetti becomes an
    // activation track. An empty list gives a timeline without tracks.
    for (auto& name : tracks)
        asset->AddTrack(name, name == "Character" ? "animation"
                              : name == "Camera"  ? "camera"
                              : name == "Boss"    ? "signal"
                                                  : "activation");
    return asset;
}

// The gameplay side (game manager, level controller with a vibrator, input routing on a surface,
// the gameplay camera with its brain) and a level with a runner and a boss cutscene, switched on
// together as a scene load would. Points 10..50 over 2 s, no delay, unless a test changes them
// before Activate().
struct LevelRun {
    // Declared before the engine, so it is constructed first and destroyed last, and messages from
    // engine set-up and tear-down fall within its lifetime.
    engine::LogCapture log;
    GameTestEngine engine{GameTestSettings()};
    Additions::VibrateControllerStandIn& plugin = Additions::VibrateControllerStandIn::Current();
    LevelController* controller = nullptr;
    Tarn::InputSystem::PointerEventTrigger* surface = nullptr;
    Tarn::InputSystem::InputManager* input = nullptr;
    engine::CameraBrain* brain = nullptr;
    engine::SceneObject* levelObject = nullptr;
    Level* level = nullptr;
    Character* runner = nullptr;
    engine::Animator* animator = nullptr;
    engine::PlayableDirector* director = nullptr;
    std::vector<std::string> journal;              // onQte and onQteUpdate in order
    std::vector<std::pair<bool, int32_t>> results; // LevelFinished (won, place)

    LevelRun() {
        // Adds the modules behind the animator, the camera brain and the cutscene director before
        // objects with those components are created.
        engine::Assemble(engine,
                         {engine::animation::Module(), engine::camerarig::Module(), engine::timeline::Module()});
        engine::SceneObject& managers = engine.CreateObject("Managers");
        // The managers are wired while inactive, so the vibrator, input surface and camera are in
        // place when they switch on together.
        managers.SetActive(false);
        auto& game = managers.AddComponent<GameManager>();
        controller = &managers.AddComponent<LevelController>();
        controller->vibrator = &engine.CreateObject("Vibrator").AddComponent<Tarn::Vibrator::Vibrator>();
        surface = &engine.CreateObject("InputSurface").AddComponent<Tarn::InputSystem::PointerEventTrigger>();
        input = &managers.AddComponent<Tarn::InputSystem::InputManager>();
        input->eventTrigger = surface;
        engine::SceneObject& camera = engine.CreateObject("GameplayCamera");
        auto& cameras = managers.AddComponent<Tarn::CameraSystem::CameraManager>();
        cameras.gameplayCamera = &camera.AddComponent<engine::Camera>();
        brain = &camera.AddComponent<engine::CameraBrain>();
        managers.SetActive(true);
        game.SetEnabled(false); // registered, but no set-up of a catalogue level: the level is built here
        // This event is reached through a static function and not through a member of this
        // fixture, so the handler is keyed by this and the destructor has to take it off again.
        GameManager::LevelFinished().Add(
            this, [this](bool won, int32_t place, int32_t) { results.emplace_back(won, place); });

        levelObject = &engine.CreateObject("Level");
        // Stays inactive until Activate(), which lets a test replace the cutscene, delay or
        // duration before the level reads them.
        levelObject->SetActive(false);
        level = &levelObject->AddComponent<Level>();
        level->finishPosition = {0, 0, 10};
        level->minQtePoints = 10;
        level->maxQtePoints = 50;
        level->qteDuration = 2;
        level->qteDelay = 0;
        // Vibrations() looks for exactly this pattern in the plugin's call lines; change the two
        // together.
        level->qteVibratePattern = {0, 40, 30, 60};
        auto& runnerObject = engine.CreateObject("Runner", levelObject);
        // Away from the start on two axes, so the move to the start position on activation can be
        // seen.
        runnerObject.SetPosition({3, 0, -4});
        runner = &runnerObject.AddComponent<Character>();
        auto& model = engine.CreateObject("Model", &runnerObject);
        animator = &model.AddComponent<engine::Animator>();
        auto& driver = model.AddComponent<CharacterAnimatorController>();
        driver.triggers.resize(3);
        driver.baseAttacksNames = {"L", "C", "R"};
        driver.additionalAttacksNames = {"L2", "C2", "R2"};
        runner->animatorController = &driver;
        level->characterController = runner;
        director = &engine.CreateObject("BossCutscene", levelObject).AddComponent<engine::PlayableDirector>();
        // The cutscene must not start by itself; it waits for the runner's finish.
        director->playOnAwake = false;
        director->playableAsset = Cutscene({"Character", "Boss", "Camera"});
        level->bossCutscene = director;
        // Added before the level is active, so the journal also catches signals raised inside the
        // call that opens the event.
        level->onQte.Add(this, [this](bool shown) { journal.push_back(shown ? "qte true" : "qte false"); });
        level->onQteUpdate.Add(this, [this](float p) { journal.push_back("update " + std::to_string(p)); });
    }
    // Leaving the handler behind would let a later LevelFinished write into the results of a
    // destroyed fixture, and the tests here build several fixtures in one run.
    ~LevelRun() { GameManager::LevelFinished().Remove(this); }
    // The registered lambdas hold this, so a copy would leave them pointing at the original
    // fixture.
    LevelRun(const LevelRun&) = delete;
    LevelRun& operator=(const LevelRun&) = delete;

    void Activate() { levelObject->SetActive(true); }
    // Raises the runner's finish event directly, so a test need not run the course first.
    void Finish() { runner->onFinishReached.Raise(*runner); }
    // Frames of at most 1/3 s (the engine caps a longer frame's time).
    void Frames(const std::vector<float>& dts) {
        for (float dt : dts) engine.Frame(dt);
    }
    // Sends a press and a release through the input surface, the route a real touch takes, instead
    // of calling the level.
    void Tap() {
        engine::PointerEventData record{0, engine::Vec2(540, 960)};
        surface->OnPointerDown(record);
        surface->OnPointerUp(record);
    }
    size_t Vibrations() const {
        size_t n = 0;
        for (auto& line : plugin.CallLines())
            if (line == "VibrateWaveform(long[] {0, 40, 30, 60}, int -1)") ++n;
        return n;
    }
    // What the track of the name is bound to for playing.
    engine::Object* BindingOf(const std::string& track) const {
        // Returns null both for a track that does not exist and for one that has no binding.
        for (const auto& output : director->GetOutputs())
            if (output.trackName == track) return output.binding;
        return nullptr;
    }
    // Plays out the closing cutscene.
    void PlayOut() {
        // Ninety frames of 1/30 s make 3 s, well past the 1 s cutscene, and each stays below the
        // frame time cap.
        for (int i = 0; i < 90; ++i) engine.Frame(1.0f / 30);
    }
};

TEST(LevelRun, CreatedPutsTheRunnerOnTheStartAndBindsOnlyTheRunTimeTracks) {
    LevelRun r;
    auto& boss = r.engine.CreateObject("Boss");
    auto& extra = r.engine.CreateObject("Confetti");
    // The replacement timeline is set before the authored bindings, and both before activation,
    // where the level binds its own two tracks.
    r.director->playableAsset = Cutscene({"Character", "Boss", "Camera", "Confetti"});
    r.director->SetGenericBinding("Boss", &boss);
    r.director->SetGenericBinding("Confetti", &extra);
    r.Activate();
    EXPECT_EQ(r.controller->Level(), r.level);
    EXPECT_EQ(r.runner->Owner().Position(), engine::Vec3(0, 0, 0));
    // Character and Camera have no authored binding here; the level fills them with the runner's
    // animator and the gameplay camera's brain.
    EXPECT_EQ(r.BindingOf("Character"), r.animator);
    EXPECT_EQ(r.BindingOf("Camera"), r.brain);
    EXPECT_EQ(r.BindingOf("Boss"), &boss) << "the authored binding stays";
    EXPECT_EQ(r.BindingOf("Confetti"), &extra);
    EXPECT_EQ(r.log.Count(engine::LogLevel::Error), 0u) << ::testing::PrintToString(r.log.Lines());
}

TEST(LevelRun, ATapTakesThePointsOfTheLastStep) {
    struct Case {
        const char* when;
        std::vector<float> frames;
        int32_t points;
    };
    // The event lasts 2 s: points climb from 10 to 50 in the first second and fall back in the
    // second. At 0.5 s that is 10 + 40 * 0.5 = 30, at 0.99 s 49.6 cut to 49, and at 1.25 s 10 + 40
    // * 0.75 = 40.
    const Case cases[] = {
        {"0.5 s rising", {0.25f, 0.25f}, 30},
        {"0.99 s rising (49.6 truncated)", {0.33f, 0.33f, 0.33f}, 49},
        {"the turn", {0.25f, 0.25f, 0.25f, 0.25f}, 50},
        {"0.25 s falling", {0.25f, 0.25f, 0.25f, 0.25f, 0.25f}, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        LevelRun run; // a fresh game per case
        run.Activate();
        run.Finish(); // qteDelay 0: the event opens in this call
        run.Frames(c.frames);
        // Read before the tap, so the payment below is compared with the value the last frame
        // left; the tap itself does not advance the event.
        EXPECT_EQ(run.level->QtePoints(), c.points);
        EXPECT_EQ(run.director->state(), engine::PlayState::Paused);
        run.Tap();
        EXPECT_EQ(run.controller->Money(), c.points);
        EXPECT_EQ(run.journal.back(), "qte false");
        EXPECT_EQ(run.Vibrations(), 1u);
        EXPECT_EQ(run.director->state(), engine::PlayState::Playing) << "the cutscene resumes";
        EXPECT_FALSE(run.level->quickTimeEvent);

        // Remembered after the tap, so any later update or second closing signal would show up as
        // growth of the journal.
        const size_t updates = run.journal.size();
        run.Tap(); // a second tap changes nothing
        // These frames play half of the 1 s cutscene, which stood still during the event, so the
        // result must still be outstanding.
        run.Frames({0.25f, 0.25f});
        EXPECT_EQ(run.controller->Money(), c.points);
        EXPECT_EQ(run.Vibrations(), 1u);
        EXPECT_EQ(run.journal.size(), updates) << "the event stopped with the tap";
        EXPECT_TRUE(run.results.empty()) << "the result waits for the cutscene to stop";
        run.PlayOut();
        EXPECT_EQ(run.results, (std::vector<std::pair<bool, int32_t>>{{true, 1}}));
    }
}

TEST(LevelRun, WithoutATapTheEventAppliesTheMinimumAfterBothPhases) {
    LevelRun r;
    r.Activate();
    r.Finish();
    // Comes while the event is open. A repeated opening would add journal entries here and a
    // second result at the end.
    r.Finish(); // a second finish opens nothing more
    ASSERT_EQ(r.journal.size(), 2u);
    EXPECT_EQ(r.journal[0], "update 0.000000") << "the first step runs before onQte(true)";
    EXPECT_EQ(r.journal[1], "qte true");
    r.Frames({0.25f, 0.25f, 0.25f, 0.25f}); // the turn raises 0.5 twice in one frame
    EXPECT_EQ(std::count(r.journal.begin(), r.journal.end(), "update 0.500000"), 2);
    // Another second completes the falling phase and brings the total to the 2 s duration.
    r.Frames({0.25f, 0.25f, 0.25f, 0.25f});
    EXPECT_EQ(r.controller->Money(), 10);
    // The last progress is sent before the closing signal, so the meter reaches its end state
    // while still shown.
    EXPECT_EQ((std::vector<std::string>(r.journal.end() - 2, r.journal.end())),
              (std::vector<std::string>{"update 1.000000", "qte false"}));
    EXPECT_EQ(r.Vibrations(), 1u);
    // The event has already paid the minimum, so a late tap must not add to it.
    r.Tap();
    EXPECT_EQ(r.controller->Money(), 10);
    r.PlayOut();
    EXPECT_EQ(r.results.size(), 1u);
}

TEST(LevelRun, AVibrationThePhoneRefusesStillPaysTheTapResumesTheCutsceneAndBringsTheResult) {
    for (bool tapped : {true, false}) {
        SCOPED_TRACE(tapped ? "tapped" : "the event ran out");
        LevelRun r;
        // Swapped in before activation. The vibration happens between closing the event and the
        // rest of the sequence, so a failure that escaped there could cost the player the points
        // or the result.
        r.controller->vibrator = &test::MakeRefusingVibrator(r.engine);
        r.Activate();
        r.Finish();
        // One second brings the event to its turn, where a tap is worth the full 50. Without a
        // tap, the next four frames run it out at the minimum of 10.
        r.Frames({0.25f, 0.25f, 0.25f, 0.25f});
        if (tapped) r.Tap();
        else r.Frames({0.25f, 0.25f, 0.25f, 0.25f});
        EXPECT_EQ(r.controller->Money(), tapped ? 50 : 10);
        EXPECT_EQ(r.journal.back(), "qte false");
        EXPECT_EQ(r.director->state(), engine::PlayState::Playing) << "the cutscene resumes";
        r.PlayOut();
        EXPECT_EQ(r.results, (std::vector<std::pair<bool, int32_t>>{{true, 1}}));
        // The refusal is logged once as a warning, whichever way the event ended.
        EXPECT_EQ(r.log.Count(engine::LogLevel::Warning), 1u) << ::testing::PrintToString(r.log.Lines());
    }
}

// A qteDuration that is not positive (reported at load) ends the event in its first step; it still
// opens before it applies, so the meter is off again when the closing cutscene plays.
TEST(LevelRun, AnEventWithoutDurationOpensThenAppliesAtOnce) {
    for (float duration : {0.0f, -1.0f}) {
        SCOPED_TRACE(duration);
        LevelRun r;
        r.level->qteDuration = duration;
        r.Activate();
        r.Finish();
        // No frame has run: the whole sequence happens inside Finish(). Both progress values come
        // before the opening signal, and no 0 is sent as in an event with a real duration.
        EXPECT_EQ(r.journal, (std::vector<std::string>{"update 0.500000", "update 1.000000", "qte true", "qte false"}));
        EXPECT_EQ(r.controller->Money(), 10);
        EXPECT_EQ(r.Vibrations(), 1u);
        EXPECT_EQ(r.director->state(), engine::PlayState::Playing) << "the cutscene resumes";
        // Opening and closing in one call must still leave the pointer-down route empty; a
        // listener left there would answer the tap below.
        EXPECT_FALSE((*r.input)[Tarn::InputSystem::PointerEventTriggerType::PointerDown].callback.HasListeners());
        r.Tap();
        EXPECT_EQ(r.controller->Money(), 10);
        r.PlayOut();
        EXPECT_EQ(r.results.size(), 1u);
    }
}

TEST(LevelRun, TheDelayCountsFrameTimeBeforeTheEventOpens) {
    LevelRun r;
    r.level->qteDelay = 0.5f;
    r.Activate();
    r.Finish();
    EXPECT_TRUE(r.journal.empty());
    EXPECT_EQ(r.director->state(), engine::PlayState::Playing);
    // Half of the delay has passed and nothing may open yet. The cutscene keeps playing during the
    // delay and is paused when the event opens.
    r.Frames({0.25f});
    EXPECT_TRUE(r.journal.empty());
    r.Frames({0.25f});
    // The second frame completes the 0.5 s, and the event begins at progress 0 in that same frame.
    EXPECT_EQ(r.journal, (std::vector<std::string>{"update 0.000000", "qte true"}));
    EXPECT_EQ(r.director->state(), engine::PlayState::Paused);
}

TEST(LevelRun, ABrokenCutsceneIsReportedOnceAndTheLevelStillEnds) {
    struct Case {
        const char* what;
        // Applied to the finished fixture but before activation, since the cutscene is examined
        // when the level switches on.
        std::function<void(LevelRun&)> spoil;
        std::string error;
    };
    const Case cases[] = {
        {"no Camera track",
         [](LevelRun& r) {
             r.director->playableAsset = Cutscene({"Character", "Boss"});
         },
         "Level 'Level': bossCutscene 'Level/BossCutscene' has no track \"Camera\""},
        {"no tracks", [](LevelRun& r) { r.director->playableAsset = Cutscene({}); },
         "has no track \"Character\", \"Boss\", \"Camera\""},
        {"no director", [](LevelRun& r) { r.level->bossCutscene = nullptr; }, "Level 'Level': bossCutscene is not set"},
        {"no timeline", [](LevelRun& r) { r.director->playableAsset = {}; },
         "Level 'Level': bossCutscene 'Level/BossCutscene' has no timeline"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelRun run;
        c.spoil(run);
        run.Activate();
        // Exactly one error even when all three tracks are missing: their names are gathered into
        // one message.
        ASSERT_EQ(run.log.Count(engine::LogLevel::Error), 1u) << ::testing::PrintToString(run.log.Lines());
        EXPECT_TRUE(run.log.Contains(c.error)) << run.log.Lines(engine::LogLevel::Error)[0];
        run.Finish();
        run.Frames({0.25f, 0.25f, 0.25f, 0.25f});
        run.Tap();
        // The points do not depend on the cutscene, so a tap at the turn still pays 50 even with
        // no director at all.
        EXPECT_EQ(run.controller->Money(), 50);
        run.PlayOut();
        EXPECT_EQ(run.results, (std::vector<std::pair<bool, int32_t>>{{true, 1}}));
        // Finishing, tapping and playing out must not repeat the report made at activation.
        EXPECT_EQ(run.log.Count(engine::LogLevel::Error), 1u);
    }
}

TEST(LevelRun, ALevelUnloadedDuringTheEventLeavesNoHandlersBehind) {
    LevelRun r;
    r.Activate();
    r.Finish();
    r.Frames({0.25f});
    // The event is open and listening for a tap at this moment. From here on the fixture's
    // pointers into the level, such as level, runner and director, must not be followed.
    r.engine.Destroy(*r.levelObject);
    r.engine.Frame(0.25f);
    auto& route = (*r.input)[Tarn::InputSystem::PointerEventTriggerType::PointerDown];
    EXPECT_FALSE(route.callback.HasListeners());
    const size_t seen = r.journal.size();
    // At 0.25 s a tap would have been worth 20 points, so money staying at 0 shows that nothing
    // answered it.
    r.Tap();
    // The engine caps these long frames, so together they add about 1 s. An event still running
    // would add updates to the journal during that time.
    r.Frames({1, 1, 1});
    EXPECT_EQ(r.controller->Money(), 0);
    EXPECT_EQ(r.journal.size(), seen);
    EXPECT_TRUE(r.results.empty());
}

} // namespace

/*
 * Carries one game run from set-up to exit code. The constructor builds the input session, engine,
 * preferences, display and first scene in that order, and hands the engine to engine_ only once
 * all of it has worked, so a null engine_ marks a failed start. Step then asks RunOver whether to
 * go on and runs one frame between the session's BeginFrame and EndFrame, and End writes the
 * results and settles the exit code. Signals, a closed window and quit requests only leave a mark
 * that RunOver reads before the next frame.
 */
#include "GameRun.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "ApplicationSettings.h"
#include "Autoplay.h"
#include "Game/LevelController.h"
#include "GameModule.h"
#include "GameSettings.h"
#include "InputSession.h"
#include "ProductNames.h"
#include "SaveNotice.h"
#include "engine/assembly/EngineAssembly.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameProfile.h"
#include "engine/core/Log.h"
#include "engine/io/AssetCatalogue.h"
#include "engine/io/DataDirectory.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/Preferences.h"
#include "engine/io/StoreFaults.h"
#include "engine/platform/PlatformBackend.h"
#include "engine/render/Renderer.h"

namespace bladeway_app {
namespace {

// A signal handler may portably write little more than a volatile sig_atomic_t, so OnSignal just
// sets this flag and RunOver does the stopping. The run therefore still reaches End, with its
// commits and recording.
volatile std::sig_atomic_t g_interrupted = 0;
void OnSignal(int) { g_interrupted = 1; }

// BLADEWAY_STORE_FAULT=disk-full|io-error|read-only makes the store's file operations fail that
// way, to see (and test) how the game carries on when the device cannot save.
engine::Result<std::shared_ptr<engine::StoreFaults>> StoreFaultsFromEnvironment() {
    const char* word = std::getenv("BLADEWAY_STORE_FAULT");
    // Unset and empty both give a null pointer, which is a success without any faults; only an
    // unknown word is an error.
    if (!word || !*word) return std::shared_ptr<engine::StoreFaults>{};
    auto kind = engine::StoreFaults::Parse(word);
    if (!kind)
        return engine::Error{
            std::string("bladeway: BLADEWAY_STORE_FAULT takes disk-full, io-error, read-only or none, not '") + word +
            "'"};
    auto faults = std::make_shared<engine::StoreFaults>();
    faults->Set(*kind);
    return faults;
}

// The remainder keeps a drawn seed below 1000000007, so at most ten digits have to be typed to
// repeat a run with --seed.
uint64_t ClockSeed() {
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) % 1000000007ull;
}

} // namespace

// Each early return leaves engine_ null and code_ set: 2 for a bad input script, recording path or
// fault word, 1 for the other failures. An engine already built is still a local here and is
// destroyed on the way out.
GameRun::GameRun(const Options& o, const GameHooks& hooks) : options_(o), hooks_(hooks) {
    auto session = InputSession::Open(o);
    if (!session) {
        engine::Log::Error(session.ErrorMessage());
        code_ = 2;
        return;
    }
    session_ = std::move(session.Value());
    auto fail = [&](const std::string& reason) {
        engine::Log::Error(reason);
        code_ = 1;
    };
    auto dir = engine::DataDirectory::Ensure(o.dataDir, kDataFolderName);
    if (!dir) {
        fail(dir.ErrorMessage());
        return;
    }

    engine::EngineSettings settings;
    settings.headless = o.headless;
    settings.contentRoots = ContentRoots();
    settings.dataDirectory = dir.Value();
    settings.seed = session_->ChooseSeed(o.seed, ClockSeed);
    // The script's screen size, if it has one, replaces the one in the options. OpenDisplay gets
    // this copy too, so an offscreen surface has the size the engine was set up with.
    const Options screenOptions = session_->WithScriptScreen(o);
    settings.screenWidth = screenOptions.screenWidth;
    settings.screenHeight = screenOptions.screenHeight;

    std::vector<engine::EngineModule> modules = engine::AllModules();
    modules.push_back(GameModule());
    engine::RegisterModules(modules);
    engine::AssetCatalogue::RegisterType<ApplicationSettings>("ApplicationSettings");

    auto faults = StoreFaultsFromEnvironment();
    if (!faults) {
        engine::Log::Error(faults.ErrorMessage());
        code_ = 2;
        return;
    }
    // Headless runs use OpenAL Soft's null output unless told otherwise, so they never touch a
    // sound card and behave the same on every machine.
    if (o.headless) ::setenv("ALSOFT_DRIVERS", "null", 0);
    auto engine = std::make_unique<engine::Engine>(settings);
    engine::Assemble(*engine, modules);
    engine->System<engine::AssetCatalogue>().Watch(o.watch);
    auto prefs = engine::Preferences::Open(dir.Value() + "/prefs.db", faults.Value());
    if (!prefs) {
        fail(prefs.ErrorMessage());
        return;
    }
    engine->System<engine::PreferenceStore>().SetPreferences(std::move(prefs.Value()));
    session_->Attach(*engine);
    const GameSettings gameSettings = ReadGameSettings(dir.Value()); // read (and reported) also when muted
    if (auto* audio = engine->FindSystem<engine::AudioSystem>()) audio->SetMuted(o.mute || !gameSettings.sound);
    auto display = OpenDisplay(*engine, screenOptions);
    if (!display) {
        fail(display.ErrorMessage());
        return;
    }
    display_ = display.Value();

    std::string sceneName = o.scene;
    if (sceneName.empty()) {
        auto appSettings = engine->System<engine::AssetCatalogue>().Get<ApplicationSettings>("ApplicationSettings");
        sceneName = appSettings ? appSettings->gameplayScene : "Gameplay";
    }
    if (!engine->Scenes().LoadScene(sceneName)) {
        fail("bladeway: cannot open the scene '" + sceneName + "'");
        return;
    }

    // Installed only after set-up has succeeded: before this point no loop is polling the flag, so
    // an interrupt during loading would otherwise go unanswered.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // A profile passed in by the hooks wins over --profile. ownProfile_ then stays empty, and End
    // prints no summary.
    profile_ = hooks.profile;
    if (!profile_ && o.profile) {
        ownProfile_ = std::make_unique<engine::FrameProfile>();
        profile_ = ownProfile_.get();
    }
    if (profile_) {
        profile_->Reserve(o.frames > 0 ? static_cast<size_t>(o.frames) : 16384);
        engine->SetProfile(profile_);
    }
    autoplay_ = std::make_unique<Autoplay>(o.autoplay, o.levels);
    if (!o.inputScript.empty() || !o.recordScript.empty()) autoplay_->ReportLevels();
    if (o.levelStats) autoplay_->PrintLevelStats();
    saveNotice_ = std::make_unique<SaveNotice>(*engine);
    // Only the frame limit ends the run where no level count or hook can (a signal aside).
    endsAtLimit_ = o.levels < 0 && !hooks.afterFrame;
    // The --frames value if given, else the replayed script's last frame, else -1 for no limit.
    limit_ = session_->FrameLimit(o.frames);
    // A picture taken offscreen at a known last frame: the frames before it only simulate (drawing
    // them with a software rasteriser was nearly all of such a run's time).
    lastFrameOnly_ = engine->FindSystem<engine::Renderer>() && !display_.windowed && !o.screenshot.empty() &&
                     endsAtLimit_ && limit_ > 0;
    // Both clocks start after loading, so the set-up time does not show up in the frames'
    // real-time clock.
    start_ = last_ = Clock::now();
    engine_ = std::move(engine);
}

// Ends a run whose owner did not, so the recording and the last commit are not lost; the exit code
// is then dropped.
GameRun::~GameRun() {
    if (engine_ && !ended_) End();
}

// Not a plain query: it lets the bot, the save notice and the hook act, so Step calls it once
// before each frame and latches a true result in over_. It also runs before the first frame, when
// no frame has been completed.
bool GameRun::RunOver() {
    engine::Engine& engine = *engine_;
    // Asked before every frame: the bot plays between frames as a player would.
    if (!firstFrameEnd_ && engine.FrameIndex() > 0) firstFrameEnd_ = Clock::now();
    autoplay_->AfterFrame();
    saveNotice_->AfterFrame();
    const bool hookDone = hooks_.afterFrame && hooks_.afterFrame(engine);
    // A headless run that cannot load any level would wait for ever (the error is logged).
    const auto* levels = LevelController::Instance();
    nothingToPlay_ = options_.headless && levels && levels->NothingToPlay();
    // The hook was already called above, so it sees the last frame even when another reason ends
    // the run.
    if (g_interrupted != 0 || autoplay_->Done() || hookDone || nothingToPlay_) return true;
    // frame_ counts finished frames: a limit of 3 lets frames run at 0, 1 and 2, and a limit of 0
    // runs none.
    return (limit_ >= 0 && frame_ >= limit_) || engine.QuitRequested();
}

bool GameRun::Step() {
    if (!engine_ || over_) return false;
    if (RunOver()) {
        over_ = true;
        return false;
    }
    engine::Engine& engine = *engine_;
    engine::Renderer* renderer = engine.FindSystem<engine::Renderer>();
    // With a limit of 600 drawing is on only when frame_ is 599, the last frame. The constructor
    // sets lastFrameOnly_ only if there is a renderer, so the pointer needs no test here.
    if (lastFrameOnly_) renderer->SetDrawing(frame_ == limit_ - 1);
    frameStart_ = Clock::now();
    // Without a window each frame advances by the target frame time, however long it really took,
    // and clock stays -1. This keeps simulated time independent of the machine's speed.
    float dt = engine.TargetFrameTime();
    double clock = -1;
    if (display_.windowed) {
        // The first frame has no earlier frame start to measure from and keeps the target frame
        // time.
        if (frame_ > 0) dt = std::chrono::duration<float>(frameStart_ - last_).count();
        last_ = frameStart_;
        clock = std::chrono::duration<double>(frameStart_ - start_).count();
    }
    // The session may replace both values with recorded ones, so the engine must be given timing
    // and not the local dt and clock.
    const auto timing = session_->BeginFrame(engine, dt, clock);
    engine.Frame(timing.dt, timing.clock);
    session_->EndFrame(engine);
    // Measured before Present, so a wait for vsync does not count as frame time.
    if (renderer)
        renderer->ReportFrameTime(std::chrono::duration<double, std::milli>(Clock::now() - frameStart_).count());
    if (display_.windowed) {
        display_.backend->Present();
        if (display_.backend->CloseRequested()) engine.RequestQuit();
    }
    ++frame_;
    return true;
}

void GameRun::SetPaused(bool paused) {
    if (!engine_ || ended_) return;
    if (paused) {
        // A second pause keeps the first moment, so the whole absence is measured.
        if (!pausedAt_) pausedAt_ = Clock::now();
        engine_->System<engine::PreferenceStore>().Prefs().WaitForCommits();
        return;
    }
    if (!pausedAt_) return;
    // Moving both marks by the time away hides it: after a 10 s pause last_ is 10 s later, and the
    // next delta covers only the running time around the pause.
    const auto away = Clock::now() - *pausedAt_;
    start_ += away;
    last_ += away;
    pausedAt_.reset();
}

// The due time counts from the frame's start, so work already done shortens the sleep: with a
// target of 20 ms and 12 ms used, it sleeps 8 ms. A late frame returns at once.
void GameRun::WaitForNextFrame() const {
    if (!engine_ || !display_.windowed) return;
    // The target frame rate caps the loop also where vsync is off or faster.
    const auto next = frameStart_ + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(engine_->TargetFrameTime()));
    if (Clock::now() < next) std::this_thread::sleep_until(next);
}

int GameRun::End() {
    if (!engine_ || ended_) return code_;
    // Set before any work, so neither a second call nor the destructor repeats it.
    ended_ = true;
    engine::Engine& engine = *engine_;
    int code = 0;
    if (!options_.screenshot.empty()) {
        engine::Renderer* renderer = engine.FindSystem<engine::Renderer>();
        if (!renderer) {
            code = 1;
        } else if (lastFrameOnly_ && frame_ < limit_) {
            // The frames so far were run with drawing off, so there is no picture to save, and the
            // run fails rather than write a wrong one.
            engine::Log::Error("bladeway: the run stopped at frame " + std::to_string(frame_) + " of " +
                               std::to_string(limit_) + ", before the frame to picture; " + options_.screenshot +
                               " was not written");
            code = 1;
        } else if (engine::Status s = renderer->SaveScreenshot(options_.screenshot); !s) {
            engine::Log::Error("bladeway: " + s.ErrorMessage());
            code = 1;
        }
    }
    // ownProfile_ is declared after engine_ and so is destroyed before it; the engine must not
    // keep the pointer.
    engine.SetProfile(nullptr);
    if (ownProfile_) {
        // Counts from program start, so it includes the whole set-up; it is 0 if the first frame's
        // end was never noted.
        const double firstFrameMs =
            firstFrameEnd_ ? std::chrono::duration<double, std::milli>(*firstFrameEnd_ - options_.started).count() : 0;
        std::printf("%s first_frame_ms=%.2f\n", ownProfile_->Summary().c_str(), firstFrameMs);
    }
    // Shutdown comes before the wait, so preferences written while shutting down are waited for as
    // well.
    engine.Shutdown();
    // A quit waits for the last commit; a run whose progress could not be saved fails.
    engine.System<engine::PreferenceStore>().Prefs().WaitForCommits();
    if (auto saved = session_->Finish(); !saved) {
        engine::Log::Error(saved.ErrorMessage());
        code = 1;
    } else if (code == 0 && (engine.System<engine::PreferenceStore>().Prefs().SaveEverFailed() || nothingToPlay_)) {
        code = 1;
    }
    code_ = code;
    return code_;
}

// End is called explicitly because its exit code is the result; the destructor could not return
// it.
int RunGame(const Options& options, const GameHooks& hooks) {
    GameRun run(options, hooks);
    if (!run.Started()) return run.ExitCode();
    while (run.Step()) run.WaitForNextFrame();
    return run.End();
}

} // namespace bladeway_app

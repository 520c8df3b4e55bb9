#include "Program.h"

#include "BenchFrame.h"
#include "BenchLoad.h"
#include "BenchSim.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "ApplicationSettings.h"
#include "Autoplay.h"
#include "Display.h"
#include "Game/LevelController.h"
#include "GameModule.h"
#include "GameSettings.h"
#include "InputSession.h"
#include "ProductNames.h"
#include "SaveNotice.h"
#include "engine/assembly/EngineAssembly.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/AssetCatalogue.h"
#include "engine/io/DataDirectory.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/StoreFaults.h"

namespace bladeway_app {
namespace {

volatile std::sig_atomic_t g_interrupted = 0;
void OnSignal(int) { g_interrupted = 1; }

int Fail(const std::string& reason) {
    engine::Log::Error(reason);
    return 1;
}

std::string PrefsPath(const std::string& dataDir) { return dataDir + "/prefs.db"; }

// Reads only: a dump never makes the folder, moves a damaged file or writes to the store.
int DumpPreferences(const Options& o) {
    auto entries =
        engine::Preferences::ReadEntries(PrefsPath(engine::DataDirectory::Resolve(o.dataDir, kDataFolderName)));
    if (!entries) return Fail("prefs: " + entries.ErrorMessage());
    for (auto& [key, value] : entries.Value()) std::printf("%s=%s\n", key.c_str(), value.c_str());
    return 0;
}

// BLADEWAY_STORE_FAULT=disk-full|io-error|read-only makes the store's file operations fail that
// way, to see (and test) how the game carries on when the device cannot save.
engine::Result<std::shared_ptr<engine::StoreFaults>> StoreFaultsFromEnvironment() {
    const char* word = std::getenv("BLADEWAY_STORE_FAULT");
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

uint64_t ClockSeed() {
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) % 1000000007ull;
}

} // namespace

int RunGame(const Options& o, const GameHooks& hooks) {
    auto session = InputSession::Open(o);
    if (!session) {
        engine::Log::Error(session.ErrorMessage());
        return 2;
    }
    auto dir = engine::DataDirectory::Ensure(o.dataDir, kDataFolderName);
    if (!dir) return Fail(dir.ErrorMessage());

    engine::EngineSettings settings;
    settings.headless = o.headless;
    settings.contentRoots = ContentRoots();
    settings.dataDirectory = dir.Value();
    settings.seed = session.Value()->ChooseSeed(o.seed, ClockSeed);
    const Options screenOptions = session.Value()->WithScriptScreen(o);
    settings.screenWidth = screenOptions.screenWidth;
    settings.screenHeight = screenOptions.screenHeight;

    std::vector<engine::EngineModule> modules = engine::AllModules();
    modules.push_back(GameModule());
    engine::RegisterModules(modules);
    engine::AssetCatalogue::RegisterType<ApplicationSettings>("ApplicationSettings");

    auto faults = StoreFaultsFromEnvironment();
    if (!faults) {
        engine::Log::Error(faults.ErrorMessage());
        return 2;
    }
    // Headless runs use OpenAL Soft's null output unless told otherwise, so they never touch a
    // sound card and behave the same on every machine.
    if (o.headless) ::setenv("ALSOFT_DRIVERS", "null", 0);
    engine::Engine engine(settings);
    engine::Assemble(engine, modules);
    engine.System<engine::AssetCatalogue>().Watch(o.watch);
    auto prefs = engine::Preferences::Open(PrefsPath(dir.Value()), faults.Value());
    if (!prefs) return Fail(prefs.ErrorMessage());
    engine.System<engine::PreferenceStore>().SetPreferences(std::move(prefs.Value()));
    session.Value()->Attach(engine);
    const GameSettings gameSettings = ReadGameSettings(dir.Value()); // read (and reported) also when muted
    if (auto* audio = engine.FindSystem<engine::AudioSystem>()) audio->SetMuted(o.mute || !gameSettings.sound);
    auto display = OpenDisplay(engine, screenOptions);
    if (!display) return Fail(display.ErrorMessage());

    std::string sceneName = o.scene;
    if (sceneName.empty()) {
        auto appSettings = engine.System<engine::AssetCatalogue>().Get<ApplicationSettings>("ApplicationSettings");
        sceneName = appSettings ? appSettings->gameplayScene : "Gameplay";
    }
    if (!engine.Scenes().LoadScene(sceneName)) return Fail("bladeway: cannot open the scene '" + sceneName + "'");

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    engine::FrameProfile ownProfile;
    engine::FrameProfile* profile = hooks.profile ? hooks.profile : (o.profile ? &ownProfile : nullptr);
    if (profile) {
        profile->Reserve(o.frames > 0 ? static_cast<size_t>(o.frames) : 16384);
        engine.SetProfile(profile);
    }
    Autoplay autoplay(o.autoplay, o.levels);
    if (!o.inputScript.empty() || !o.recordScript.empty()) autoplay.ReportLevels();
    if (o.levelStats) autoplay.PrintLevelStats();
    SaveNotice saveNotice(engine);
    std::optional<std::chrono::steady_clock::time_point> firstFrameEnd;
    bool nothingToPlay = false;
    // Checked before every frame: the bot plays between frames as a player would.
    const auto interrupted = [&] {
        if (!firstFrameEnd && engine.FrameIndex() > 0) firstFrameEnd = std::chrono::steady_clock::now();
        autoplay.AfterFrame();
        saveNotice.AfterFrame();
        const bool hookDone = hooks.afterFrame && hooks.afterFrame(engine);
        // A headless run that cannot load any level would wait for ever (the error is logged).
        const auto* levels = LevelController::Instance();
        nothingToPlay = o.headless && levels && levels->NothingToPlay();
        return g_interrupted != 0 || autoplay.Done() || hookDone || nothingToPlay;
    };
    // Only the frame limit ends the run where no level count or hook can (a signal aside).
    const bool endsAtLimit = o.levels < 0 && !hooks.afterFrame;
    const int code = RunFrames(engine, display.Value(), o, *session.Value(), interrupted, endsAtLimit);
    engine.SetProfile(nullptr);
    if (profile == &ownProfile) {
        const double firstFrameMs =
            firstFrameEnd ? std::chrono::duration<double, std::milli>(*firstFrameEnd - o.started).count() : 0;
        std::printf("%s first_frame_ms=%.2f\n", ownProfile.Summary().c_str(), firstFrameMs);
    }
    engine.Shutdown();
    // A quit waits for the last commit; a run whose progress could not be saved fails.
    engine.System<engine::PreferenceStore>().Prefs().WaitForCommits();
    if (auto saved = session.Value()->Finish(); !saved) return Fail(saved.ErrorMessage());
    if (code == 0 && (engine.System<engine::PreferenceStore>().Prefs().SaveEverFailed() || nothingToPlay)) return 1;
    return code;
}

std::vector<std::string> ContentRoots() {
    if (const char* env = std::getenv("BLADEWAY_CONTENT"); env && *env) {
        std::vector<std::string> roots;
        std::string all = env;
        size_t start = 0;
        while (start <= all.size()) {
            const size_t colon = all.find(':', start);
            const std::string part = all.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
            if (!part.empty()) roots.push_back(part);
            if (colon == std::string::npos) break;
            start = colon + 1;
        }
        return roots;
    }
    return {BW_SOURCE_CONTENT_DIR, BW_GENERATED_CONTENT_DIR};
}

int RunProgram(const Options& o) {
    if (o.help) {
        std::fputs(HelpText(), stdout);
        return 0;
    }
    if (o.command == "prefs") return DumpPreferences(o);
    if (o.command == "bench" && o.commandArgs[0] == "sim") return RunBenchSim(o);
    if (o.command == "bench" && o.commandArgs[0] == "load") return RunBenchLoad(o);
    if (o.command == "bench" && o.commandArgs[0] == "frame") return RunBenchFrame(o);
    if (o.command == "bench") {
        std::fprintf(stderr, "bladeway: no benchmark '%s' (sim, load or frame)\n", o.commandArgs[0].c_str());
        return 2;
    }
    return RunGame(o, {});
}

} // namespace bladeway_app

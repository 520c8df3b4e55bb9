#include "Program.h"

#include "BenchSim.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "Autoplay.h"
#include "Display.h"
#include "InputSession.h"
#include "RegisterComponents.h"
#include "engine/animation/AnimationModules.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/AssetCatalogue.h"
#include "engine/io/DataDirectory.h"
#include "engine/io/Preferences.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Input.h"
#include "engine/platform/JavaBridge.h"

namespace bladeway_app {
namespace {

volatile std::sig_atomic_t g_interrupted = 0;
void OnSignal(int) { g_interrupted = 1; }

// Program settings that live in content, so the gameplay scene is named by designers.
class ApplicationSettings final : public engine::Asset {
public:
    std::string gameplayScene = "Gameplay";
    void Fields(engine::FieldVisitor& f) override { f("gameplayScene", gameplayScene); }
};

int Fail(const std::string& reason) {
    engine::Log::Error(reason);
    return 1;
}

std::string PrefsPath(const std::string& dataDir) { return dataDir + "/prefs.db"; }

int DumpPreferences(const Options& o) {
    auto dir = engine::DataDirectory::Ensure(o.dataDir);
    if (!dir) return Fail(dir.ErrorMessage());
    auto prefs = engine::Preferences::Open(PrefsPath(dir.Value()));
    if (!prefs) return Fail(prefs.ErrorMessage());
    for (auto& [key, value] : prefs.Value()->Entries()) std::printf("%s=%s\n", key.c_str(), value.c_str());
    return 0;
}

uint64_t ClockSeed() {
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) % 1000000007ull;
}

int RunGame(const Options& o) {
    auto session = InputSession::Open(o);
    if (!session) {
        engine::Log::Error(session.ErrorMessage());
        return 2;
    }
    auto dir = engine::DataDirectory::Ensure(o.dataDir);
    if (!dir) return Fail(dir.ErrorMessage());

    engine::EngineSettings settings;
    settings.headless = o.headless;
    settings.contentRoots = ContentRoots();
    settings.dataDirectory = dir.Value();
    settings.seed = session.Value()->ChooseSeed(o.seed, ClockSeed);

    engine::RegisterEngineComponents();
    RegisterGameTypes();
    engine::AssetCatalogue::RegisterType<ApplicationSettings>("ApplicationSettings");

    engine::Engine engine(settings);
    engine.Assets().Watch(o.watch);
    auto prefs = engine::Preferences::Open(PrefsPath(dir.Value()));
    if (!prefs) return Fail(prefs.ErrorMessage());
    engine.SetPreferences(std::move(prefs.Value()));
    session.Value()->Attach(engine);
    engine.AddSystem<engine::PhysicsWorld>();
    engine::JavaBridge::Install(engine);
    engine::AddAnimationSystems(engine);
    auto display = OpenDisplay(engine, session.Value()->WithScriptScreen(o));
    if (!display) return Fail(display.ErrorMessage());

    std::string sceneName = o.scene;
    if (sceneName.empty()) {
        auto appSettings = engine.Assets().Get<ApplicationSettings>("ApplicationSettings");
        sceneName = appSettings ? appSettings->gameplayScene : "Gameplay";
    }
    if (!engine.Scenes().LoadScene(sceneName)) return Fail("bladeway: cannot open the scene '" + sceneName + "'");

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    Autoplay autoplay(o.autoplay, o.levels);
    if (!o.inputScript.empty() || !o.recordScript.empty()) autoplay.ReportLevels();
    // Checked before every frame: the bot plays between frames as a player would.
    const int code = RunFrames(engine, display.Value(), o, *session.Value(), [&autoplay] {
        autoplay.AfterFrame();
        return g_interrupted != 0 || autoplay.Done();
    });
    engine.Shutdown();
    if (auto saved = session.Value()->Finish(); !saved) return Fail(saved.ErrorMessage());
    return code;
}

} // namespace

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
    if (o.command == "bench") {
        std::fprintf(stderr, "bladeway: benchmark '%s' is not built yet\n", o.commandArgs[0].c_str());
        return 1;
    }
    return RunGame(o);
}

} // namespace bladeway_app

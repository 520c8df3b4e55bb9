// The program's main in the browser (and under node): the same command line and the same game
// run as the desktop's, stepped by the page's animation frames instead of a loop of its own.
// A headless run steps as fast as it can (each step queued right after the last), as the desktop's
// headless loop does. When the run ends the page is told its exit code (web/page/shell.js).
#include <emscripten.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "GameRun.h"
#include "Program.h"
#include "engine/core/Engine.h"
#include "engine/core/SanitizerSettings.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/Preferences.h"

namespace {

using Clock = std::chrono::steady_clock;

// A game run driven by the page, with what only the page knows: whether the tab is hidden.
struct WebRun {
    explicit WebRun(const bladeway_app::Options& o) : run(o, {}) {}
    bladeway_app::GameRun run;
    bool paused = false;
};

// Tells the page the run is over: it flushes the save, logs `exit N` and sets window.bladewayExit.
// Under node (no page) the process exits with the code.
void Finish(int code) {
    std::fflush(stdout);
    std::fflush(stderr);
    const bool page = EM_ASM_INT({ return Module["bladewayEnd"] ? 1 : 0; });
    if (page) {
        EM_ASM({ Module["bladewayEnd"]($0); }, code);
        return;
    }
    emscripten_force_exit(code);
}

void Step(void* arg) {
    auto* web = static_cast<WebRun*>(arg);
    if (web->paused) return;
    if (web->run.Step()) return;
    emscripten_cancel_main_loop();
    const int code = web->run.End();
    // The run was handed to the loop in main; it ends here, with the loop. In a page its window
    // stays open, so the canvas keeps the last frame (SDL empties the canvas when its window
    // closes); the page's memory goes when the page does.
    std::unique_ptr<WebRun> owned(web);
    if (EM_ASM_INT({ return typeof document != "undefined" ? 1 : 0; })) (void)owned.release();
    owned.reset();
    Finish(code);
}

} // namespace

extern "C" {

// The page's tab was hidden (1) or shown again (0): a hidden game pauses, and its save is
// committed (the page then copies it to the browser's storage).
EMSCRIPTEN_KEEPALIVE void bladeway_page_hidden(void* arg, int hidden) {
    auto* web = static_cast<WebRun*>(arg);
    web->paused = hidden != 0;
    web->run.SetPaused(web->paused);
}

// The browser's storage could not take the save (or cannot be had at all): the game says that
// progress cannot be saved and plays on. An empty reason: it works again.
EMSCRIPTEN_KEEPALIVE void bladeway_storage_problem(void* arg, const char* reason) {
    auto* web = static_cast<WebRun*>(arg);
    if (engine::Engine* e = web->run.RunningEngine())
        e->System<engine::PreferenceStore>().Prefs().SetStorageProblem(reason ? reason : "");
}

} // extern "C"

int main(int argc, char** argv) {
    const auto started = Clock::now();
    std::vector<std::string> args(argv + 1, argv + argc);
    auto options = bladeway_app::ParseCommandLine(args);
    if (!options) {
        std::fprintf(stderr, "bladeway: %s\n%s\n", options.ErrorMessage().c_str(), bladeway_app::UsageLine());
        Finish(2);
        return 2;
    }
    options.Value().started = started;
    // --help, prefs and the benchmarks run to their end at once (a benchmark's game runs are
    // headless: they need no animation frames), as does a game run refused before it starts.
    if (const std::optional<int> done = bladeway_app::RunCommand(options.Value())) {
        Finish(*done);
        return *done;
    }
    auto web = std::make_unique<WebRun>(options.Value());
    if (!web->run.Started()) {
        const int code = web->run.ExitCode();
        Finish(code);
        return code;
    }
    EM_ASM(
        {
            Module["bladewayRun"] = $0;
            if (Module["bladewayStarted"]) Module["bladewayStarted"]($0);
        },
        web.get());
    const bool headless = options.Value().headless;
    // The loop owns the run from here (Step ends it with the loop).
    emscripten_set_main_loop_arg(Step, web.release(), 0, false);
    if (headless) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
    return 0;
}

/*
 * Plays one level twice with the autoplay bot, first headless and then drawing offscreen, and
 * prints a line of timings for each run. Each run gets a fresh FrameProfile, which travels to
 * RunGame through the hooks and is read only after both runs have returned. A run that fails ends
 * the benchmark with its exit code before either line is printed.
 */
#include "BenchFrame.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>

#include "BenchOptions.h"
#include "BenchRun.h"
#include "Program.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameProfile.h"

namespace bladeway_app {
namespace {

using engine::FrameProfile;
using engine::FrameSection;

// CPU time summed over the threads of the process, so a difference of two readings can exceed the
// wall time between them.
double ProcessCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// Each section's text starts with a space, so the result can follow the last field of the headless
// line directly.
std::string Sections(const FrameProfile& p) {
    std::string out;
    char buf[96];
    for (size_t i = 0; i < FrameProfile::kSections; ++i) {
        const auto s = static_cast<FrameSection>(i);
        std::snprintf(buf, sizeof buf, " %s_p50_us=%.2f %s_p99_us=%.2f", FrameProfile::SectionName(s), p.MedianUs(s),
                      FrameProfile::SectionName(s), p.P99Us(s));
        out += buf;
    }
    return out;
}

// One autoplayed level; `offscreen` draws every frame into an offscreen picture of 720x1280.
int PlayOneLevel(const Options& o, bool offscreen, FrameProfile& profile, double& cpuSeconds, double& firstFrameMs) {
    BenchRun run(o);
    if (!run.Ok()) {
        std::fprintf(stderr, "%s\n", run.Error().c_str());
        return 1;
    }
    // A reference, so the settings below change the options held by this run and not the caller's.
    Options& game = run.Game();
    game.autoplay = true;
    game.levels = 1;
    if (offscreen) {
        game.screenWidth = 720;
        game.screenHeight = 1280;
        game.screenshot = (std::filesystem::path(game.dataDir) / "frame.png").string();
    }
    GameHooks hooks;
    hooks.profile = &profile;
    const auto start = std::chrono::steady_clock::now();
    // Negative means no frame has ended yet; the hook writes the time once, on its first call, and
    // leaves it alone afterwards.
    firstFrameMs = -1;
    hooks.afterFrame = [&](engine::Engine&) {
        if (firstFrameMs < 0)
            firstFrameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        // False lets the game go on; the limit of one level set above is what ends it.
        return false;
    };
    // Read after BenchRun is built, so its preparation is left out of the CPU figure.
    const double cpu0 = ProcessCpuSeconds();
    const int code = RunGame(game, hooks);
    cpuSeconds = ProcessCpuSeconds() - cpu0;
    return code;
}

} // namespace

int RunBenchFrame(const Options& o) {
    // The first argument is the subcommand itself, so anything after it is refused.
    if (o.commandArgs.size() > 1)
        return BenchUsage("bench frame does not take '" + o.commandArgs[1] + "'", "bladeway bench frame");
    FrameProfile headless;
    double cpu = 0, firstFrame = 0;
    if (const int code = PlayOneLevel(o, false, headless, cpu, firstFrame); code != 0) return code;
    FrameProfile drawn;
    double drawnCpu = 0, drawnFirstFrame = 0;
    if (const int code = PlayOneLevel(o, true, drawn, drawnCpu, drawnFirstFrame); code != 0) return code;
    // At least 1, so a run without frames does not divide by zero. For example, 0.5 s of CPU over
    // 250 frames prints 500000 / 250 = 2000 us.
    const double frames = static_cast<double>(std::max<size_t>(1, headless.Frames()));
    std::printf("frame headless frames=%zu first_frame_ms=%.2f run_cpu_us=%.2f frame_p50_us=%.2f frame_p99_us=%.2f%s\n",
                headless.Frames(), firstFrame, cpu * 1e6 / frames, headless.FrameMedianUs(), headless.FrameP99Us(),
                Sections(headless).c_str());
    std::printf("frame offscreen WxH=720x1280 frames=%zu render_p50_us=%.2f render_p99_us=%.2f frame_p50_us=%.2f "
                "frame_p99_us=%.2f\n",
                drawn.Frames(), drawn.MedianUs(FrameSection::Render), drawn.P99Us(FrameSection::Render),
                drawn.FrameMedianUs(), drawn.FrameP99Us());
    std::fflush(stdout);
    return 0;
}

} // namespace bladeway_app

/*
 * Measures how long a level takes to set up and whether memory grows when that is repeated.
 * RunBenchLoad reads the counts, runs a game with LoadDriver on its frame hook, and asks the
 * driver for its report once the game has returned without an error code. The driver is a small
 * state machine across frames: a frame that finds a level ready closes the set-up in flight and
 * starts the next, so set-ups never overlap.
 */
#include "BenchLoad.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <time.h>

#include "BenchOptions.h"
#include "BenchRun.h"
#include "Game/LevelController.h"
#include "Program.h"
#include "Tarn/Core/Levels/LevelsData.h"
#include "engine/core/Engine.h"
#include "engine/io/AssetCatalogue.h"

namespace bladeway_app {
namespace {

using Clock = std::chrono::steady_clock;
using Tarn::Core::Levels::LevelsData;
using Tarn::Core::Levels::LevelsSetting;

int Usage(const std::string& reason) { return BenchUsage(reason, "bladeway bench load [--setups 100] [--timed 20]"); }

// The catalogue's level whose scene file is the largest.
const LevelsSetting* LargestLevel(engine::Engine& engine, const LevelsData& catalogue) {
    // Null entries and levels without a scene file are passed over, and the result is null when
    // nothing qualifies. Of equal sizes the first in the catalogue wins.
    const LevelsSetting* best = nullptr;
    uintmax_t bestSize = 0;
    for (const auto& ref : catalogue._levels) {
        const LevelsSetting* setting = ref.Get();
        if (!setting) continue;
        const auto path = engine.System<engine::AssetCatalogue>().Find(setting->sceneName, "scene.json");
        if (!path) continue;
        std::error_code ec;
        const uintmax_t size = std::filesystem::file_size(*path, ec);
        // On failure file_size returns the largest uintmax_t, so without the ec test an unreadable
        // file would win.
        if (!ec && size > bestSize) {
            bestSize = size;
            best = setting;
        }
    }
    return best;
}

// This thread's CPU time in milliseconds: a set-up's own work, without the time the machine gave
// to other processes meanwhile.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Nearest rank in a sorted copy. With 20 values and q 0.5 the index is 0.5 * 19 + 0.5 = 10, the
// upper of the two middle values; an empty list gives 0.
double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5))];
}

// Drives the set-ups from the frame hook: waits for the game's own first level, then sets up the
// largest level `setups` times, one after another.
class LoadDriver {
public:
    LoadDriver(int setups, int timed) : setups_(setups), timed_(timed) {}

    // Returns true when nothing is left to do, either because all set-ups are done or because Fail
    // has set error_, which Report checks first.
    bool AfterFrame(engine::Engine& engine) {
        LevelController* controller = LevelController::Instance();
        if (!controller || controller->IsLevelLoading() || !controller->Level()) return Waited();
        if (!level_) {
            catalogue_ = engine.System<engine::AssetCatalogue>().Get<LevelsData>("LevelsData");
            level_ = catalogue_ ? LargestLevel(engine, *catalogue_) : nullptr;
            if (!level_) return Fail("bench load: no level with a scene in the catalogue 'LevelsData'");
        }
        // A level is ready again, so the set-up started by an earlier call is over. The first pass
        // has none in flight and only starts one.
        if (inFlight_) {
            inFlight_ = false;
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start_).count();
            const double cpuMs = ThreadCpuMs() - startCpuMs_;
            // With the default 100 and 20, set-up 1 is kept apart, 2 to 21 are timed, and the
            // other 79 only count towards the memory growth.
            if (done_ == 0) {
                firstMs_ = ms;
                firstCpuMs_ = cpuMs;
            } else if (static_cast<int>(times_.size()) < timed_) {
                times_.push_back(ms);
                cpuTimes_.push_back(cpuMs);
            }
            if (++done_ == 1) rssFirst_ = ResidentKb();
            if (done_ >= setups_) {
                rssLast_ = ResidentKb();
                return true;
            }
        }
        // Each set-up gets the full frame allowance. The clocks are read after the memory reading
        // above, which therefore stays out of the times.
        waited_ = 0;
        inFlight_ = true;
        start_ = Clock::now();
        startCpuMs_ = ThreadCpuMs();
        controller->SetUpLevel(*level_);
        return false;
    }

    int Report() const {
        if (!error_.empty()) {
            std::fprintf(stderr, "bladeway: %s\n", error_.c_str());
            return 1;
        }
        if (done_ < setups_) {
            std::fprintf(stderr, "bladeway: bench load: the run ended after %d of %d set-ups\n", done_, setups_);
            return 1;
        }
        // Going from 200000 to 210000 KiB gives 5 percent; a first reading of 0 gives 0 instead of
        // a division by zero.
        const double growth =
            rssFirst_ > 0 ? 100.0 * static_cast<double>(rssLast_ - rssFirst_) / static_cast<double>(rssFirst_) : 0;
        std::printf("load level=%s setups=%d first_ms=%.3f p50_ms=%.3f max_ms=%.3f first_cpu_ms=%.3f p50_cpu_ms=%.3f "
                    "rss_first_kb=%ld rss_last_kb=%ld rss_growth_pct=%.2f\n",
                    level_->sceneName.c_str(), done_, firstMs_, Quantile(times_, 0.5),
                    times_.empty() ? 0 : *std::max_element(times_.begin(), times_.end()), firstCpuMs_,
                    Quantile(cpuTimes_, 0.5), rssFirst_, rssLast_, growth);
        return 0;
    }

private:
    // A set-up (or the game's start) that takes longer than this many frames has failed.
    static constexpr int kMaxWaitFrames = 1200;
    // Fails on the 1201st call since the last set-up began; until then it returns false and the
    // game runs on.
    bool Waited() { return ++waited_ > kMaxWaitFrames && Fail("bench load: a level set-up did not complete"); }
    bool Fail(const std::string& e) {
        error_ = e;
        return true;
    }

    int setups_, timed_;
    // Held because level_ is a plain pointer to a setting found through this catalogue.
    std::shared_ptr<LevelsData> catalogue_;
    const LevelsSetting* level_ = nullptr;
    std::vector<double> times_, cpuTimes_;
    Clock::time_point start_{};
    double startCpuMs_ = 0;
    double firstMs_ = 0, firstCpuMs_ = 0;
    bool inFlight_ = false;
    int done_ = 0;
    int waited_ = 0;
    long rssFirst_ = 0, rssLast_ = 0;
    std::string error_;
};

} // namespace

long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

int RunBenchLoad(const Options& o) {
    int setups = 100, timed = 20;
    const auto& args = o.commandArgs;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a != "--setups" && a != "--timed") return Usage("bench load does not take '" + a + "'");
        int n = 0;
        if (i + 1 >= args.size() || !ParseBenchCount(args[i + 1], n) || n < 1)
            return Usage(a + " takes a whole number >= 1");
        (a == "--setups" ? setups : timed) = n;
        ++i;
    }
    BenchRun run(o);
    if (!run.Ok()) {
        std::fprintf(stderr, "%s\n", run.Error().c_str());
        return 1;
    }
    LoadDriver driver(setups, timed);
    // The hook refers to driver, which must therefore outlive RunGame; its results are read
    // afterwards.
    GameHooks hooks;
    hooks.afterFrame = [&driver](engine::Engine& engine) { return driver.AfterFrame(engine); };
    if (const int code = RunGame(run.Game(), hooks); code != 0) return code;
    const int code = driver.Report();
    std::fflush(stdout);
    return code;
}

} // namespace bladeway_app

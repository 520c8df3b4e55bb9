/*
 * Times a simulated scene with a given number of enemies and prints the result, with allocations
 * per frame where the build counts them. RunBenchSim turns the arguments into one set of scene
 * options and checks them before anything runs. With --compare the same options also drive a
 * physics-only run and a plain Bullet run, and the engine's times are given as ratios to the
 * latter.
 */
#include "BenchSim.h"

#include "AllocationCounter.h"
#include "BenchOptions.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "scenes/SimScene.h"

namespace bladeway_app {
namespace {

int SimUsage(const std::string& reason) {
    return BenchUsage(reason, "bladeway bench sim --enemies N [--frames 600] [--runs 5] [--course METRES] [--compare]");
}

// " course_m=<L>" when the course was given a length of its own.
std::string CourseNote(const bench::SimSceneOptions& sim) {
    // A course of 250 gives " course_m=250"; an unset length adds nothing to the line.
    return sim.courseLength > 0 ? " course_m=" + std::to_string(static_cast<long>(sim.courseLength)) : std::string();
}

} // namespace

int RunBenchSim(const Options& o) {
    bench::SimSceneOptions sim;
    bool compare = false;
    const auto& args = o.commandArgs;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--compare") {
            compare = true;
        } else if (a == "--course") {
            int metres = 0;
            if (i + 1 >= args.size() || !ParseBenchCount(args[i + 1], metres) || metres < 3)
                return SimUsage("--course takes a length in whole metres, at least 3");
            sim.courseLength = metres;
            ++i;
        } else if (a == "--enemies" || a == "--runs") {
            int n = 0;
            if (i + 1 >= args.size() || !ParseBenchCount(args[i + 1], n)) return SimUsage(a + " takes a whole number");
            (a == "--enemies" ? sim.enemies : sim.runs) = n;
            ++i;
        } else {
            return SimUsage("bench sim does not take '" + a + "'");
        }
    }
    if (o.frames == 0) return SimUsage("--frames must be at least 1");
    // A negative count leaves the scene's own default in place; 0 was refused above.
    if (o.frames > 0) sim.frames = o.frames;
    // ParseBenchCount lets 0 through, so the lower bound for runs is checked here.
    if (sim.runs < 1) return SimUsage("--runs must be at least 1");
    sim.allocationCount = AllocationCounter();
    const bench::SimSceneResult result = bench::RunSimSceneEngine(sim);
    std::printf("%s%s\n", bench::FormatSimResult("sim", result).c_str(), CourseNote(sim).c_str());
    if (sim.allocationCount)
        std::printf("allocations N=%d steady_frames=%d per_frame=%.3f\n", sim.enemies, result.timedFrames * sim.runs,
                    static_cast<double>(result.allocations) / std::max(1, result.timedFrames * sim.runs));
    if (compare) {
        // A copy, so that the plain Bullet run below still gets the options of the first run.
        bench::SimSceneOptions direct = sim;
        direct.physicsOnly = true;
        const bench::SimSceneResult physics = bench::RunSimSceneEngine(direct);
        const bench::SimSceneResult plain = bench::RunSimScenePlainBullet(sim);
        std::printf("%s%s\n", bench::FormatSimResult("physics", physics).c_str(), CourseNote(sim).c_str());
        std::printf("%s%s\n", bench::FormatSimResult("bullet", plain).c_str(), CourseNote(sim).c_str());
        // Frame time relative to plain Bullet: 150 us against 100 us gives 1.50. A plain time of 0
        // gives 0 rather than a division by zero.
        auto ratio = [&](const bench::SimSceneResult& r) {
            return plain.perFrameUs > 0 ? r.perFrameUs / plain.perFrameUs : 0.0;
        };
        std::printf("ratio N=%d engine/bullet=%.2f physics/bullet=%.2f\n", sim.enemies, ratio(result), ratio(physics));
    }
    std::fflush(stdout);
    return 0;
}

} // namespace bladeway_app

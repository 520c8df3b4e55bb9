#pragma once
#include <cstdint>
#include <string>

namespace bench {

// The "sim" benchmark scene (docs/performance.md): a capsule mover under gravity weaving down a
// lane through a field of static trigger spheres. Run through the engine (a full engine frame per
// step) or as a plain Bullet loop doing the same work with Bullet's own ghost-object character
// controller, so the two can be compared in one binary.
struct SimSceneOptions {
    int enemies = 200;
    int frames = 600;
    int runs = 5;
    // The course's length in metres, over which the enemies are placed; 0: as far as the runner
    // goes in the run (10 m/s for frames / 60 s). A longer course at the same density has more
    // enemies, most of them far behind or ahead of the runner.
    double courseLength = 0;
    // Calls the mover and PhysicsWorld::Step directly instead of running engine frames: the
    // physics layer's own cost, without the other per-frame work of the engine.
    bool physicsOnly = false;
    // Reads a running count of heap allocations on this thread (null: not counted).
    uint64_t (*allocationCount)() = nullptr;
};

struct SimSceneResult {
    int enemies = 0;
    int frames = 0;
    double perFrameUs = 0; // median over the runs of each run's mean step time
    double p50Us = 0;      // median, 99th percentile and slowest timed step over all runs
    double p99Us = 0;
    double maxUs = 0;
    double cpuUs = 0;         // median over the runs of the thread CPU time per step
    int hits = 0;             // trigger enters counted by the enemies (the same every run)
    int timedFrames = 0;      // steps in each run's timed window
    uint64_t allocations = 0; // heap allocations in the timed windows of all runs (when counted)
};

SimSceneResult RunSimSceneEngine(const SimSceneOptions& options);
SimSceneResult RunSimScenePlainBullet(const SimSceneOptions& options);
// "sim N=<N> frames=<F> per_frame_us=<x> p50_us=<x> p99_us=<x> max_us=<x> cpu_us=<x> hits=<h>"
// with the given first word.
std::string FormatSimResult(const std::string& label, const SimSceneResult& result);

} // namespace bench

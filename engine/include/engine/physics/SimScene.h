#pragma once
#include <string>

namespace engine {

// The "sim" benchmark scene: a capsule mover running over a floor through a field of static
// trigger spheres (see docs/performance.md). Run through the engine (a full engine frame per
// step) or as a plain Bullet loop doing the same work with no engine in between, so the two can be
// compared in one binary.
struct SimSceneOptions {
    int enemies = 200;
    int frames = 600;
    int runs = 3;
    // Calls the mover and PhysicsWorld::Step directly instead of running engine frames: the
    // physics layer's own cost, without the other per-frame work of the engine.
    bool physicsOnly = false;
};

struct SimSceneResult {
    int enemies = 0;
    int frames = 0;
    double perFrameUs = 0; // mean over the frames of the fastest run
    double p50Us = 0;      // median and 99th percentile frame of the fastest run
    double p99Us = 0;
    int hits = 0;          // trigger enters counted by the enemies (the same every run)
};

SimSceneResult RunSimSceneEngine(const SimSceneOptions& options);
SimSceneResult RunSimScenePlainBullet(const SimSceneOptions& options);
// "sim N=<N> frames=<F> per_frame_us=<x> p50_us=<x> p99_us=<x> hits=<h>" with the given first word.
std::string FormatSimResult(const std::string& label, const SimSceneResult& result);

} // namespace engine

// The "sim" scene: the runner through a field of N static trigger enemies, 600 fixed steps.
// Three variants in one binary: full engine frames, the physics calls made directly, and a plain
// Bullet loop doing the same work with Bullet's own character controller. Manual time covers the
// timed steps only (no scene construction, not the first two steps).
#include <benchmark/benchmark.h>

#include "scenes/SimScene.h"

namespace {

enum Variant { kEngine, kPhysicsOnly, kPlainBullet };

void Sim(benchmark::State& state, Variant variant) {
    bench::SimSceneOptions options;
    options.enemies = static_cast<int>(state.range(0));
    options.frames = 600;
    options.runs = 1;
    options.physicsOnly = variant == kPhysicsOnly;
    bench::SimSceneResult last;
    for (auto _ : state) {
        last = variant == kPlainBullet ? bench::RunSimScenePlainBullet(options) : bench::RunSimSceneEngine(options);
        state.SetIterationTime(last.perFrameUs * last.timedFrames / 1e6);
    }
    state.counters["per_frame_us"] = last.perFrameUs;
    state.counters["p50_us"] = last.p50Us;
    state.counters["p99_us"] = last.p99Us;
    state.counters["max_us"] = last.maxUs;
    state.counters["cpu_us"] = last.cpuUs;
    state.counters["hits"] = last.hits;
}

// The enemy counts of the sim scene, each timed by the scene itself.
void SimArgs(benchmark::internal::Benchmark* b) {
    b->Arg(50)->Arg(200)->Arg(1000)->Arg(5000)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);
}

void SimEngine(benchmark::State& s) { Sim(s, kEngine); }
void SimPhysicsOnly(benchmark::State& s) { Sim(s, kPhysicsOnly); }
void SimPlainBullet(benchmark::State& s) { Sim(s, kPlainBullet); }

// The course-length benchmark: the same density of enemies (50 a metre) along a course 1, 10 and
// 100 times the runner's run of 100 m; the runner still runs its 100 m. The frame stays within
// 1.5 times the shortest one's (docs/performance.md): queries and sweeps are logarithmic in the
// statics. One iteration each: the 500,000 enemies take seconds to make.
void SimCourseLength(benchmark::State& state) {
    bench::SimSceneOptions options;
    options.enemies = static_cast<int>(state.range(0));
    options.courseLength = static_cast<double>(state.range(1));
    options.frames = 600;
    options.runs = 1;
    bench::SimSceneResult last;
    for (auto _ : state) {
        last = bench::RunSimSceneEngine(options);
        state.SetIterationTime(last.perFrameUs * last.timedFrames / 1e6);
    }
    state.counters["per_frame_us"] = last.perFrameUs;
    state.counters["cpu_us"] = last.cpuUs;
    state.counters["hits"] = last.hits;
}
BENCHMARK(SimCourseLength)
    ->Args({5000, 100})
    ->Args({50000, 1000})
    ->Args({500000, 10000})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

BENCHMARK(SimEngine)->Apply(SimArgs);
BENCHMARK(SimPhysicsOnly)->Apply(SimArgs);
BENCHMARK(SimPlainBullet)->Apply(SimArgs);

} // namespace

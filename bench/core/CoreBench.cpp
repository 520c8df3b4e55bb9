// The engine's own overhead: a frame of many ticking components, and many routines.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"

namespace {

// Does next to no work, so the time measured is mostly the engine's cost of calling it.
struct Ticker final : engine::Component {
    float acc = 0;
    void Tick(float dt) override { acc += dt; }
};

// Its endless loop suspends once in each pass, so every resume costs one increment and one new
// wait.
struct Waiter final : engine::Component {
    int frames = 0;
    engine::Routine Loop() {
        for (;;) {
            ++frames;
            co_await engine::wait::NextFrame{};
        }
    }
};

void BM_FrameWithTickingComponents(benchmark::State& state) {
    engine::Engine e;
    for (int i = 0; i < state.range(0); ++i) e.CreateObject("T").AddComponent<Ticker>();
    // An untimed frame first, so one-off start work stays out of the measurement.
    e.Frame(1.0f / 60);
    for (auto _ : state) e.Frame(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithTickingComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithRoutinesWaitingOnFrames(benchmark::State& state) {
    engine::Engine e;
    for (int i = 0; i < state.range(0); ++i) {
        auto& w = e.CreateObject("W").AddComponent<Waiter>();
        // Calling Loop only creates the routine; StartRoutine hands it to the engine to run.
        w.StartRoutine(w.Loop());
    }
    e.Frame(1.0f / 60);
    for (auto _ : state) e.Frame(1.0f / 60);
    // Counts one item per routine and frame.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithRoutinesWaitingOnFrames)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

// The cost of tweens per frame: many free tweens, and one kept sequence holding many; and the cost
// of joining a long declaration's steps into one kept sequence at once.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"

namespace {

using namespace engine;

// Endless yoyo loops keep the tweens running however many iterations the benchmark library picks,
// so each timed frame carries the same load.
void BM_FreeTweens(benchmark::State& state) {
    Engine e;
    Tweens::Init(true, true);
    std::vector<SceneObject*> objects;
    for (int i = 0; i < state.range(0); ++i) objects.push_back(&e.CreateObject("T"));
    for (SceneObject* o : objects) Tweens::LocalMove(*o, Vec3(1, 2, 3), 1.0f).SetLoops(-1, LoopType::Yoyo);
    // One frame runs before the timed loop, so work done only on a tween's first frame is not
    // measured.
    e.Frame(1.0f / 60);
    for (auto _ : state) e.Frame(1.0f / 60);
    // Items are tweens times frames: with the argument 1000, each iteration counts 1000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FreeTweens)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_SequenceOfTweens(benchmark::State& state) {
    Engine e;
    Tweens::Init(true, true);
    SceneObject& owner = e.CreateObject("Owner");
    Sequence s = Tweens::Sequence(owner);
    for (int i = 0; i < state.range(0); ++i)
        s.Join(Tweens::Scale(e.CreateObject("T"), 2.0f, 1.0f).SetLoops(-1, LoopType::Yoyo));
    e.Frame(1.0f / 60);
    for (auto _ : state) e.Frame(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SequenceOfTweens)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A declaration of N steps played at once (a start screen's appearance): N tweens joined into the
// component's kept sequence between two frames. Linear in N.
void BM_JoinStepsIntoAKeptSequence(benchmark::State& state) {
    Engine e;
    Tweens::Init(true, true);
    SceneObject& owner = e.CreateObject("Owner");
    SceneObject& target = e.CreateObject("Target");
    Sequence s = Tweens::Sequence(owner);
    e.Frame(1.0f / 60);
    for (auto _ : state) {
        for (int i = 0; i < state.range(0); ++i)
            s.Join(Tweens::Scale(target, 2.0f, 1.0f).SetDelay(0.001f * static_cast<float>(i)));
        state.PauseTiming();
        Tweens::Kill(target);
        e.Frame(1.0f / 60);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_JoinStepsIntoAKeptSequence)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace

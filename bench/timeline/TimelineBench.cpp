#include <benchmark/benchmark.h>

#include "engine/assembly/EngineAssembly.h"
#include "engine/core/Engine.h"
#include "engine/io/AssetCatalogue.h"
#include "engine/timeline/PlayableDirector.h"

using namespace engine;

namespace {

// One frame of a director playing a timeline of N activation tracks, each bound by name to its
// own object: the frame's cost grows linearly with N (10x the tracks, about 10x the time).
void BM_TimelineFrameOfTracks(benchmark::State& state) {
    Engine e;
    Assemble(e, {core::Module(), io::Module(), animation::Module(), camerarig::Module(), timeline::Module()});
    auto timeline = std::make_shared<TimelineAsset>();
    AssetCatalogue::Stamp(*timeline, "Many", "");
    const int tracks = static_cast<int>(state.range(0));
    SceneObject& owner = e.CreateObject("Director");
    auto& director = owner.AddComponent<PlayableDirector>();
    director.playOnAwake = false;
    director.wrapMode = DirectorWrapMode::Loop;
    for (int i = 0; i < tracks; ++i) {
        const std::string name = "Track" + std::to_string(i);
        timeline->AddClip(timeline->AddTrack(name, "activation"), (i % 10) * 0.5, 1.0);
        director.SetGenericBinding(name, &e.CreateObject(name));
    }
    director.playableAsset = AssetRef<TimelineAsset>(timeline);
    director.Play();
    for (auto _ : state) e.Frame(1.0f / 60);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TimelineFrameOfTracks)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

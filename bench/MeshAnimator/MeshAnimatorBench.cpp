// N enemies playing 30 baked frames of a 336-vertex body (the size of the generated enemy) in one
// engine frame, without rendering: the per-frame step of every MeshAnimator (wrap, frame index,
// mesh swap). Compare with the CPU skinning of bench_animation, which this replaces.
#include <benchmark/benchmark.h>

#include "MeshAnimator/MeshAnimation.h"
#include "MeshAnimator/MeshAnimator.h"
#include "RegisterComponents.h"
#include "engine/assembly/EngineAssembly.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace {

void BM_MeshAnimatorFrame(benchmark::State& state) {
    engine::LogCapture quiet;
    RegisterGameTypes();
    engine::Engine e;
    engine::Assemble(e, {engine::core::Module(), engine::io::Module(), engine::render::Module()});
    auto animation = std::make_shared<MeshAnimator::MeshAnimation>();
    for (int f = 0; f < 30; ++f) {
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->positions.assign(336, engine::Vec3(0, static_cast<float>(f), 0));
        mesh->normals.assign(336, engine::Vec3(0, 1, 0));
        animation->frames.emplace_back(std::move(mesh));
    }
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto& object = e.CreateObject("Enemy");
        object.SetActive(false);
        auto& filter = object.AddComponent<engine::MeshFilter>();
        auto& renderer = object.AddComponent<engine::MeshRenderer>();
        auto& player = object.AddComponent<MeshAnimator::MeshAnimator>();
        player.meshFilter = engine::Ref<engine::MeshFilter>(&filter);
        player.renderer = engine::Ref<engine::MeshRenderer>(&renderer);
        player.meshAnimation = engine::AssetRef<MeshAnimator::MeshAnimation>(animation);
        player.duration = 1.2f;
        object.SetActive(true);
    }
    e.RunFrames(2);
    for (auto _ : state) e.Frame(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_MeshAnimatorFrame)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

// Static triggers away from anything that moves must cost (nearly) nothing per step: one mover
// walking to and fro on a floor, with N static trigger spheres standing elsewhere on the course.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/assembly/EngineAssembly.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

namespace {

void StaticTriggersIdle(benchmark::State& state) {
    engine::Engine e;
    engine::Assemble(e, {engine::core::Module(), engine::io::Module(), engine::physics::Module()});
    auto& world = e.System<engine::PhysicsWorld>();
    engine::SceneObject& floor = e.CreateObject("Floor");
    floor.SetPosition(engine::Vec3(0, -0.5f, 0));
    floor.AddComponent<engine::BoxCollider>().size = engine::Vec3(40, 1, 40);
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        engine::SceneObject& o = e.CreateObject("Enemy");
        // A grid 10 m and more away from the mover.
        o.SetPosition(
            engine::Vec3(10.0f + static_cast<float>(i % 100) * 1.2f, 0.5f, static_cast<float>(i / 100) * 1.2f));
        auto& s = o.AddComponent<engine::SphereCollider>();
        s.radius = 0.5f;
        s.isTrigger = true;
    }
    engine::SceneObject& runner = e.CreateObject("Runner");
    runner.SetPosition(engine::Vec3(0, 0.02f, 0));
    auto& mover = runner.AddComponent<engine::CharacterController>();
    mover.radius = 0.4f;
    mover.height = 1.8f;
    mover.center = engine::Vec3(0, 0.9f, 0);
    engine::Physics::SyncTransforms();
    int step = 0;
    for (auto _ : state) {
        const float side = (step++ % 60) < 30 ? 0.1f : -0.1f;
        mover.Move(engine::Vec3(side, -0.16f, 0));
        world.Step(1.0f / 60.0f);
    }
    state.counters["overlaps"] = static_cast<double>(world.OverlapCount());
}

BENCHMARK(StaticTriggersIdle)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

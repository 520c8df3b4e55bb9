// The render benchmark: 1,000 meshes of 500 triangles and 2,000 particles at 1280x720, offscreen.
// Reports the renderer's submission time (culling, sorting, uniform and buffer updates, draw
// calls; no swap, no finish) as submit_ms, the part of it spent inside the driver's draw calls
// (llvmpipe shades vertices there) as in_draw_calls_ms, the engine's own share as
// engine_submit_ms, and the whole frame (engine frame, present and GPU finish) as the iteration time.
#include <benchmark/benchmark.h>

#include <cmath>

#include "OffscreenBackend.h"

#include "engine/assembly/EngineAssembly.h"
#include "engine/core/Engine.h"
#include "engine/io/AssetCatalogue.h"
#include "engine/platform/PlatformBackend.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

// A closed-off cylinder of 25 x 10 quads: 500 triangles, clockwise seen from outside.
std::shared_ptr<Mesh> Cylinder(const char* name) {
    auto m = std::make_shared<Mesh>();
    constexpr int around = 25, rings = 10;
    // The seam column is stored twice: 26 vertices per ring over 11 rings make 286, and column 25
    // repeats the position of column 0. Thanks to that copy the index a + 1 below needs no
    // wrap-around at the last quad of a ring.
    for (int j = 0; j <= rings; ++j)
        for (int i = 0; i <= around; ++i) {
            const float a = static_cast<float>(i) / around * 6.2831853f;
            m->positions.emplace_back(std::cos(a) * 0.4f, static_cast<float>(j) / rings - 0.5f, std::sin(a) * 0.4f);
            m->colors.emplace_back(0.5f + 0.5f * std::cos(a), 0.6f, 0.8f, 1.0f);
        }
    SubMesh sm;
    for (int j = 0; j < rings; ++j)
        for (int i = 0; i < around; ++i) {
            // The stride of a ring is around + 1, not around. For j = 1, i = 0 the corners are a =
            // 26, b = 27, c = 52, d = 53, where c and d lie on the ring above. Reordering the six
            // indices would flip the winding.
            const uint32_t a = static_cast<uint32_t>(j * (around + 1) + i), b = a + 1, c = a + around + 1, d = c + 1;
            sm.indices.insert(sm.indices.end(), {a, c, d, a, d, b});
        }
    m->submeshes.push_back(std::move(sm));
    m->RecalculateNormals();
    m->RecalculateBounds();
    AssetCatalogue::Stamp(*m, name, "");
    return m;
}

// Members are destroyed in reverse order, so the engine goes before the backend its renderer is
// attached to. The renderer pointer is borrowed from the engine and dies with it.
struct Scene {
    std::unique_ptr<PlatformBackend> backend;
    std::unique_ptr<Engine> engine;
    Renderer* renderer = nullptr;
};

// ownStreams: every renderer gets its own colour stream, so none can share a draw call.
bool Build(Scene& s, bool ownStreams, std::string& error) {
    // The backend comes first, so a machine without a GL context gives up with its reason before
    // an engine is assembled.
    auto b = render_bench::OffscreenBackend(1280, 720);
    if (!b) {
        error = b.ErrorMessage();
        return false;
    }
    s.backend = std::move(b.Value());
    EngineSettings settings;
    settings.screenWidth = 1280;
    settings.screenHeight = 720;
    s.engine = std::make_unique<Engine>(settings);
    Assemble(*s.engine, {core::Module(), io::Module(), platform::Module(), render::Module()});
    s.renderer = s.engine->FindSystem<Renderer>();
    // Attaching needs the assembled render module, and it takes the backend by reference, which is
    // why the scene already owns the backend here.
    if (Status st = s.renderer->AttachBackend(*s.backend); !st) {
        error = st.ErrorMessage();
        return false;
    }
    Engine& e = *s.engine;
    SceneObject& cam = e.CreateObject("Camera");
    cam.SetPosition({0, 0, -14});
    cam.AddComponent<Camera>();
    e.CreateObject("Light").AddComponent<Light>();
    // Mesh and material are picked by i % 2 and i % 4, so they are not independent: materials 0
    // and 2 go with the first mesh, 1 and 3 with the second. That makes four combinations of 250
    // objects, not eight.
    std::shared_ptr<Mesh> meshes[2] = {Cylinder("cylinder a"), Cylinder("cylinder b")};
    std::shared_ptr<Material> mats[4] = {std::make_shared<Material>("Lit", Color(0.9f, 0.3f, 0.3f)),
                                         std::make_shared<Material>("Lit", Color(0.3f, 0.9f, 0.3f)),
                                         std::make_shared<Material>("Lit", Color(0.3f, 0.3f, 0.9f)),
                                         std::make_shared<Material>("Unlit", Color(0.9f, 0.9f, 0.3f))};
    for (int i = 0; i < 1000; ++i) {
        SceneObject& o2 = e.CreateObject("Mesh");
        // A grid of 20 x 10 x 5. Object 437 has column 17, row 1 and layer 2, which puts it at
        // (7.5, -3.5, 4).
        o2.SetPosition({static_cast<float>(i % 20) - 9.5f, static_cast<float>(i / 20 % 10) - 4.5f,
                        static_cast<float>(i / 200) * 2.0f});
        o2.AddComponent<MeshFilter>().SetMesh(meshes[i % 2]);
        auto& r = o2.AddComponent<MeshRenderer>();
        r.materials = {AssetRef<Material>(mats[i % 4])};
        if (ownStreams) {
            auto streams = std::make_shared<Mesh>();
            // Colours are per vertex, so the count must match the mesh this renderer draws. The
            // streams have equal contents but are separate objects.
            streams->colors.assign(meshes[i % 2]->VertexCount(), Color(1, 1, 1, 1));
            r.SetAdditionalVertexStreams(streams);
        }
    }
    for (int i = 0; i < 4; ++i) {
        SceneObject& fx = e.CreateObject("Particles");
        fx.SetPosition({static_cast<float>(i) * 4 - 6, 0, -4});
        auto& ps = fx.AddComponent<ParticleSystem>();
        // With a rate of zero the burst is the one source of particles, and a lifetime of 1000 s
        // keeps them alive while frames are measured. Four systems of 500 hold the count at 2,000.
        ps.startLifetime = FloatRange(1000);
        ps.startSpeed = FloatRange(0.0f, 0.2f);
        ps.startSize = FloatRange(0.2f);
        ps.rateOverTime = 0;
        ps.shape = ParticleShape::Sphere;
        ps.shapeRadius = 2;
        ps.bursts = {{0, 500, 1, 0.01f}};
    }
    e.RunFrames(3); // uploads and the first burst
    return true;
}

void RunScene(benchmark::State& state, bool ownStreams) {
    Scene s;
    std::string error;
    if (!Build(s, ownStreams, error)) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    double submit = 0, inDraws = 0;
    int draws = 0, particles = 0;
    for (auto _ : state) {
        // Finish waits for the GPU inside the iteration, so the iteration time covers the drawing
        // itself. The statistics are read after the frame they describe.
        s.engine->Frame(s.engine->TargetFrameTime());
        s.backend->Present();
        s.renderer->Finish();
        submit += s.renderer->Stats().submissionMs;
        inDraws += s.renderer->Stats().drawCallMs;
        // The counts are overwritten, not summed: the counters report the last frame's draws and
        // particles, while the times above become means per frame.
        draws = s.renderer->Stats().drawCalls;
        particles = s.renderer->Stats().particles;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["submit_ms"] = submit / n;
    state.counters["in_draw_calls_ms"] = inDraws / n;
    state.counters["engine_submit_ms"] = (submit - inDraws) / n;
    state.counters["draw_calls"] = draws;
    state.counters["particles"] = particles;
    state.counters["renderers"] = static_cast<double>(s.renderer->Stats().visibleRenderers);
}

void BM_Render1000Meshes2000Particles(benchmark::State& state) { RunScene(state, false); }
// Same scene as above except for the streams, so the difference between the two results is the
// cost of drawing renderers that cannot be combined.
void BM_Render1000MeshesOwnStreams(benchmark::State& state) { RunScene(state, true); }

} // namespace

BENCHMARK(BM_Render1000Meshes2000Particles)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Render1000MeshesOwnStreams)->Unit(benchmark::kMillisecond)->MinTime(2.0);

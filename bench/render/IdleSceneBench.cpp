// One frame of the user interface and the renderer in a scene that also holds N idle objects
// (a transform and a component that does nothing, no renderer, no canvas): a frame must cost the
// same at N = 0, 1,000 and 10,000. Headless (no graphics, the UI presents nothing, as the program
// runs headless) and offscreen at 360x640 (the UI's quads and the scene drawn, GPU finished; the
// renderer's own share of the submission, without the driver's draw calls, as engine_submit_us).
#include <benchmark/benchmark.h>

#include "OffscreenBackend.h"
#include "engine/assembly/EngineAssembly.h"
#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/platform/PlatformBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

namespace {

constexpr int kWidth = 360, kHeight = 640;

// A component that takes no part in any frame.
class Idle final : public Component {};

struct Frame {
    std::unique_ptr<PlatformBackend> backend;
    std::unique_ptr<Engine> engine;
    Renderer* renderer = nullptr;
};

std::shared_ptr<Mesh> Quad() {
    auto m = std::make_shared<Mesh>();
    m->positions = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
    m->submeshes.push_back({{0, 1, 2, 0, 2, 3}});
    m->RecalculateNormals();
    m->RecalculateBounds();
    return m;
}

// The working part of the scene: a camera, a light, settings, a mesh, a particle system, a trail,
// and a canvas with a panel and a label. Then `idle` idle objects, a tenth of them inactive.
void BuildScene(Engine& e, int idle) {
    SceneObject& cam = e.CreateObject("Camera");
    cam.SetPosition({0, 0, -6});
    cam.AddComponent<Camera>();
    e.CreateObject("Light").AddComponent<Light>();
    e.CreateObject("Settings").AddComponent<RenderSettings>();
    SceneObject& mesh = e.CreateObject("Mesh");
    mesh.AddComponent<MeshFilter>().SetMesh(Quad());
    mesh.AddComponent<MeshRenderer>();
    SceneObject& fx = e.CreateObject("Particles");
    auto& ps = fx.AddComponent<ParticleSystem>();
    ps.rateOverTime = 60;
    ps.startLifetime = FloatRange(1);
    e.CreateObject("Trail").AddComponent<TrailRenderer>();

    e.CreateObject("EventSystem").AddComponent<EventSystem>();
    SceneObject& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<GraphicRaycaster>();
    SceneObject& panel = e.CreateObject("Panel", &canvas);
    panel.AddComponent<RectTransform>().sizeDelta = {400, 200};
    panel.AddComponent<Image>();
    SceneObject& label = e.CreateObject("Label", &panel);
    label.AddComponent<RectTransform>().Stretch();
    label.AddComponent<Text>().text = "idle";

    SceneObject& idleRoot = e.CreateObject("Idle");
    for (int i = 0; i < idle; ++i) {
        SceneObject& o = e.CreateObject("Idle object", &idleRoot);
        o.SetPosition({static_cast<float>(i % 100), 0, static_cast<float>(i / 100)});
        o.AddComponent<Idle>();
        if (i % 10 == 9) o.SetActive(false);
    }
}

bool MakeOffscreen(Frame& f, std::string& error) {
    auto b = render_bench::OffscreenBackend(kWidth, kHeight);
    if (!b) {
        error = b.ErrorMessage();
        return false;
    }
    f.backend = std::move(b.Value());
    if (Status s = f.renderer->AttachBackend(*f.backend); !s) {
        error = s.ErrorMessage();
        return false;
    }
    return true;
}

void RunFrames(benchmark::State& state, bool offscreen) {
    Frame f;
    EngineSettings settings;
    settings.screenWidth = kWidth;
    settings.screenHeight = kHeight;
    f.engine = std::make_unique<Engine>(settings);
    Engine& e = *f.engine;
    Assemble(e, {core::Module(), io::Module(), platform::Module(), render::Module(), physics::Module(), ui::Module()});
    f.renderer = e.FindSystem<Renderer>();
    e.System<UiSystem>().SetPresenting(offscreen);
    std::string error;
    if (offscreen && !MakeOffscreen(f, error)) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    BuildScene(e, static_cast<int>(state.range(0)));
    e.RunFrames(3); // starts, uploads, glyphs
    double ownSubmission = 0;
    for (auto _ : state) {
        e.Frame(e.TargetFrameTime());
        if (offscreen) f.renderer->Finish();
        ownSubmission += f.renderer->Stats().submissionMs - f.renderer->Stats().drawCallMs;
    }
    state.counters["idle_objects"] = static_cast<double>(state.range(0));
    // The renderer's own submission (its searches, culling, sorting; not the driver's draw calls).
    if (offscreen) state.counters["engine_submit_us"] = ownSubmission * 1000 / static_cast<double>(state.iterations());
}

void BM_IdleSceneFrameHeadless(benchmark::State& state) { RunFrames(state, false); }
void BM_IdleSceneFrameOffscreen(benchmark::State& state) { RunFrames(state, true); }

} // namespace

BENCHMARK(BM_IdleSceneFrameHeadless)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleSceneFrameOffscreen)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

#include <benchmark/benchmark.h>

#include "engine/assembly/EngineAssembly.h"
#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

namespace {

void AssembleUi(Engine& e) {
    Assemble(e, {core::Module(), io::Module(), platform::Module(), render::Module(), physics::Module(), ui::Module()});
}

// A window of `panels` panels, each an image with a label, in a 1080x1920 canvas.
void BuildWindow(Engine& e, int panels) {
    e.CreateObject("EventSystem").AddComponent<EventSystem>();
    SceneObject& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<GraphicRaycaster>();
    for (int i = 0; i < panels; ++i) {
        SceneObject& p = e.CreateObject("Panel", &canvas);
        auto& rt = p.AddComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = {0, 0};
        rt.pivot = {0, 0};
        rt.anchoredPosition = {static_cast<float>(i % 10) * 100, static_cast<float>(i / 10) * 100};
        rt.sizeDelta = {90, 90};
        p.AddComponent<Image>();
        SceneObject& l = e.CreateObject("Label", &p);
        l.AddComponent<RectTransform>().Stretch();
        auto& t = l.AddComponent<Text>();
        t.text = std::to_string(i);
        t.fontSize = 40;
        t.raycastTarget = false;
    }
}

// One frame with a finger moving across the window: ray casting and dispatch.
void BM_PointerMoveOverWindow(benchmark::State& state) {
    Engine e;
    AssembleUi(e);
    Input& input = e.System<Input>();
    BuildWindow(e, static_cast<int>(state.range(0)));
    input.PointerEvent({0, RawPointerEvent::Type::Down, {5, 5}, {0, 0}});
    float x = 5;
    for (auto _ : state) {
        x = x > 1000 ? 5 : x + 7;
        input.PointerEvent({0, RawPointerEvent::Type::Move, {x, 500}, {0, 0}});
        e.Frame(1.0f / 60);
    }
}
BENCHMARK(BM_PointerMoveOverWindow)->Arg(20)->Arg(200);

// The quads of the window for the renderer, glyphs already in the atlas.
void BM_DrawList(benchmark::State& state) {
    Engine e;
    AssembleUi(e);
    auto& ui = e.System<UiSystem>();
    BuildWindow(e, static_cast<int>(state.range(0)));
    ui.DrawList();
    for (auto _ : state) benchmark::DoNotOptimize(ui.DrawList());
}
BENCHMARK(BM_DrawList)->Arg(20)->Arg(200);

// The quads of a screen of large text (every printable character at eight sizes, 40 to 145 px):
// more glyph texels than the atlas's first size holds. The atlas grows in the first frame and the
// later frames only look glyphs up (no glyph is rasterised again).
void BM_DrawListOfLargeText(benchmark::State& state) {
    EngineSettings settings;
    settings.screenWidth = 3840;
    settings.screenHeight = 2160;
    Engine e(settings);
    AssembleUi(e);
    auto& ui = e.System<UiSystem>();
    SceneObject& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    std::string all;
    for (char c = 33; c < 127; ++c) all += c;
    for (int i = 0; i < 8; ++i) {
        SceneObject& l = e.CreateObject("Label", &canvas);
        l.AddComponent<RectTransform>().Stretch();
        auto& t = l.AddComponent<Text>();
        t.text = all;
        t.fontSize = 40 + 15 * i;
        t.raycastTarget = false;
    }
    ui.DrawList();
    for (auto _ : state) benchmark::DoNotOptimize(ui.DrawList());
    state.counters["atlas"] = ui.Atlas().Size();
}
BENCHMARK(BM_DrawListOfLargeText)->Unit(benchmark::kMillisecond);

} // namespace

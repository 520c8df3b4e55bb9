// A kind of renderer known only to this file takes part in frames through the BaseRenderer hooks,
// in the frame's order; the Renderer's lists follow enabling, disabling, destroying and moving.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "TestEngine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "render/RendererRegistry.h"

using namespace engine;

namespace {

// Logs its hooks and draws a quad with its materials.
class ProbeRenderer final : public BaseRenderer {
public:
    ProbeRenderer() : BaseRenderer(kSimulates | kPrepares) {}
    std::vector<std::string>* log = nullptr;
    std::shared_ptr<Mesh> quad = render_test::Quad(1.0f, "probe quad");

    Bounds WorldBounds() const override { return {Owner().Position(), Vec3(1, 1, 0)}; }
    void Simulate(float, RenderStats&) override { Write("simulate"); }
    void Prepare() override { Write("prepare"); }
    void CollectDraws(DrawCollector& draws) override {
        Write("draw for " + draws.ViewingCamera().Owner().Name());
        draws.AddMesh(quad, FallbackMaterial::Lit);
    }

private:
    void Write(const std::string& what) {
        if (log) log->push_back(what + " " + Owner().Name());
    }
};

// Draws and does nothing else.
class StillRenderer final : public BaseRenderer {
public:
    Bounds WorldBounds() const override { return {Owner().Position(), Vec3(0)}; }
    void CollectDraws(DrawCollector&) override {}
};

// ---- the lists across enable, disable, destroy and moves (no graphics) ----

struct ListCase {
    const char* name;
    bool startUnderInactive; // the probe's object starts under an inactive object
    std::function<void(Engine&, SceneObject& probe, SceneObject& inactive)> change;
    bool simulatedInFrame;  // the frame after the change simulates the probe
    size_t registeredAfter; // renderers listed after that frame (a still one besides)
};

class RendererListsTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(RendererListsTest, FollowTheRenderersState) {
    const ListCase& c = GetParam();
    TestEngine engine({}, {render::Module()});
    Renderer& renderer = engine.System<Renderer>();
    SceneObject& inactive = engine.CreateObject("Inactive");
    inactive.SetActive(false);
    engine.CreateObject("Still").AddComponent<StillRenderer>();
    SceneObject& object = engine.CreateObject("Probe", c.startUnderInactive ? &inactive : nullptr);
    std::vector<std::string> log;
    object.AddComponent<ProbeRenderer>().log = &log;
    engine.RunFrames(1);

    c.change(engine, object, inactive);
    log.clear();
    engine.RunFrames(1);

    EXPECT_EQ(log, c.simulatedInFrame ? std::vector<std::string>{"simulate Probe"} : std::vector<std::string>{});
    EXPECT_EQ(renderer.RegisteredCount(), c.registeredAfter);
    EXPECT_EQ(renderer.RegisteredCount(kSimulates), c.registeredAfter - 1);
    EXPECT_EQ(renderer.RegisteredCount(kPrepares), c.registeredAfter - 1);
    // A second frame agrees: nothing listed twice, nothing left behind.
    log.clear();
    engine.RunFrames(1);
    EXPECT_EQ(log.size(), c.simulatedInFrame ? 1u : 0u);
}

ProbeRenderer& ProbeOf(SceneObject& o) { return *o.GetComponent<ProbeRenderer>(); }

INSTANTIATE_TEST_SUITE_P(
    Cases, RendererListsTest,
    ::testing::Values(
        ListCase{"Enabled", false, [](Engine&, SceneObject&, SceneObject&) {}, true, 2},
        ListCase{"Disabled", false, [](Engine&, SceneObject& o, SceneObject&) { ProbeOf(o).SetEnabled(false); }, false,
                 1},
        ListCase{"DisabledAndEnabledAgain", false,
                 [](Engine&, SceneObject& o, SceneObject&) {
                     ProbeOf(o).SetEnabled(false);
                     ProbeOf(o).SetEnabled(true);
                     ProbeOf(o).SetEnabled(true);
                 },
                 true, 2},
        ListCase{"ObjectDeactivated", false, [](Engine&, SceneObject& o, SceneObject&) { o.SetActive(false); }, false,
                 1},
        ListCase{"MovedUnderAnInactiveObject", false,
                 [](Engine&, SceneObject& o, SceneObject& inactive) { o.SetParent(&inactive, true); }, false, 1},
        ListCase{"StartedUnderAnInactiveObject", true, [](Engine&, SceneObject&, SceneObject&) {}, false, 1},
        ListCase{"MovedOutOfAnInactiveObject", true,
                 [](Engine&, SceneObject& o, SceneObject&) { o.SetParent(nullptr, true); }, true, 2},
        ListCase{"InactiveParentActivated", true,
                 [](Engine&, SceneObject&, SceneObject& inactive) { inactive.SetActive(true); }, true, 2},
        // Destroyed: gone for this frame already, although its Disabled() comes at the frame's end.
        ListCase{"Destroyed", false, [](Engine& e, SceneObject& o, SceneObject&) { e.Destroy(ProbeOf(o)); }, false, 1},
        ListCase{"ObjectDestroyed", false, [](Engine& e, SceneObject& o, SceneObject&) { e.Destroy(o); }, false, 1},
        ListCase{"DestroyedAtOnce", false, [](Engine& e, SceneObject& o, SceneObject&) { e.DestroyNow(ProbeOf(o)); },
                 false, 1},
        ListCase{"DisabledThenDestroyed", false,
                 [](Engine& e, SceneObject& o, SceneObject&) {
                     ProbeOf(o).SetEnabled(false);
                     e.Destroy(o);
                 },
                 false, 1}),
    [](const ::testing::TestParamInfo<ListCase>& param) { return std::string(param.param.name); });

// The lists of one kind of work keep the order of the whole list whatever joins and leaves, so
// the particle systems draw their random numbers in the same order as they always did.
TEST(RendererRegistryTest, WorkListsKeepTheOrderOfTheWholeList) {
    TestEngine engine; // no Renderer: the components' own Enabled() registers nowhere
    RendererRegistry registry;
    std::vector<BaseRenderer*> made;
    for (int i = 0; i < 12; ++i) {
        SceneObject& o = engine.CreateObject("R" + std::to_string(i));
        if (i % 3 == 0) made.push_back(&o.AddComponent<StillRenderer>());
        else made.push_back(&o.AddComponent<ProbeRenderer>());
    }
    auto expectSameOrder = [&](int step) {
        std::vector<ObjectId> whole, listed;
        for (const auto& r : registry.All())
            if (BaseRenderer* b = r.Get(); b && (b->Work() & kSimulates)) whole.push_back(b->Id());
        for (const auto& m : registry.Doing(kSimulates))
            if (m.renderer.Get()) listed.push_back(m.renderer.Id());
        ASSERT_EQ(listed.size(), whole.size()) << "step " << step;
        for (size_t i = 0; i < whole.size(); ++i) EXPECT_EQ(listed[i], whole[i]) << "step " << step << " member " << i;
    };
    uint32_t state = 12345;
    auto next = [&] { return (state = state * 1664525u + 1013904223u) >> 8; };
    std::vector<bool> destroyed(made.size(), false);
    for (int step = 0; step < 400; ++step) {
        const size_t i = next() % made.size();
        if (destroyed[i]) continue;
        switch (next() % 4) {
        case 0:
        case 1: registry.Add(*made[i]); break;
        case 2: registry.Remove(*made[i]); break;
        case 3:
            if (next() % 8 == 0) { // now and then one dies without leaving first
                engine.Destroy(*made[i]);
                destroyed[i] = true;
                registry.DropDestroyed();
            }
            break;
        }
        expectSameOrder(step);
    }
}

// Cameras, lights and render settings are found again when one is enabled, disabled or destroyed.
TEST(RendererSceneListsTest, FollowEnableDisableAndDestroy) {
    TestEngine engine({}, {render::Module()});
    EXPECT_EQ(Light::Main(), nullptr);
    Light& first = engine.CreateObject("First light").AddComponent<Light>();
    Light& second = engine.CreateObject("Second light").AddComponent<Light>();
    EXPECT_EQ(Light::Main(), &first);
    first.SetEnabled(false);
    EXPECT_EQ(Light::Main(), &second);
    first.SetEnabled(true);
    EXPECT_EQ(Light::Main(), &first);
    engine.Destroy(first.Owner());
    EXPECT_EQ(Light::Main(), &second); // at once, before the frame's deferred destroys
    engine.RunFrames(1);
    EXPECT_EQ(Light::Main(), &second);

    SceneObject& holder = engine.CreateObject("Holder");
    holder.SetActive(false);
    Camera& cam = engine.CreateObject("Camera", &holder).AddComponent<Camera>();
    EXPECT_TRUE(Camera::AllCameras().empty());
    holder.SetActive(true);
    EXPECT_EQ(Camera::AllCameras(), std::vector<Camera*>{&cam});
    EXPECT_EQ(Camera::Main(), &cam);

    auto& settings = engine.CreateObject("Settings").AddComponent<RenderSettings>();
    EXPECT_EQ(RenderSettings::Active(), &settings);
    settings.Owner().SetActive(false);
    EXPECT_EQ(RenderSettings::Active(), nullptr);
}

// ---- the hooks in a drawn frame ----

class RendererHooksTest : public render_test::OffscreenEngineTest {
protected:
    static constexpr int W = 64, H = 64;
    RendererHooksTest() : OffscreenEngineTest(W, H) {}
    ProbeRenderer& Probe(const char* name, Vec3 at, int layer = 0) {
        SceneObject& o = engine->CreateObject(name);
        o.SetPosition(at);
        o.SetLayer(layer);
        auto& p = o.AddComponent<ProbeRenderer>();
        p.log = &log;
        return p;
    }
    Camera& MakeCamera(const char* name, float depth) {
        SceneObject& o = engine->CreateObject(name);
        o.SetPosition({0, 0, -5});
        auto& c = o.AddComponent<Camera>();
        c.depth = depth;
        c.cullingMask = 1u;
        c.clearFlags = depth == 0 ? CameraClearFlags::SolidColor : CameraClearFlags::Depth;
        c.backgroundColor = Color::Black();
        return c;
    }
    std::vector<std::string> log;
};

TEST_F(RendererHooksTest, RunInTheFrameOrderAndTheKindIsDrawn) {
    MakeCamera("Near", 0);
    MakeCamera("Far", 1);
    ProbeRenderer& seen = Probe("Seen", {0, 0, 0});
    seen.materials = {AssetRef<Material>(render_test::MakeMaterial("Unlit", Color(1, 0, 0)))};
    Probe("Behind", {0, 0, -20});  // behind both cameras: culled
    Probe("Hidden", {0, 0, 0}, 3); // on a layer no camera draws
    engine->RunFrames(1);
    const std::vector<std::string> expected = {
        "simulate Seen",      "simulate Behind", "simulate Hidden", // every enabled one, also unseen
        "prepare Seen",       "prepare Behind",  "prepare Hidden",  // once a frame, before any camera
        "draw for Near Seen",                                       // then per camera in depth order, seen ones only
        "draw for Far Seen",
    };
    EXPECT_EQ(log, expected);
    EXPECT_EQ(renderer->Stats().visibleRenderers, 2);
    EXPECT_EQ(renderer->Stats().culledRenderers, 2);
    const uint32_t middle = renderer->CaptureFrame().Pixel(W / 2, H / 2);
    EXPECT_EQ(middle >> 8, 0xff0000u) << std::hex << middle;
}

} // namespace

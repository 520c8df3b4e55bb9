#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/core/Result.h"
#include "engine/render/BaseRenderer.h"
#include "engine/render/RenderStats.h"
#include "engine/render/ScreenDrawList.h"

namespace engine {

class Camera;
class Light;
class Material;
class PlatformBackend;
class RenderDevice;
class RenderSettings;

// A frame read back from the GPU: RGBA8, rows bottom to top, sRGB values as shown.
struct FrameImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    // The pixel at (x, y) from the bottom left, as 0xRRGGBBAA; 0 outside.
    uint32_t Pixel(int x, int y) const;
    Status SavePng(const std::string& path) const;
};

// The renderer system (FramePhase::Render). Each frame it lets the renderers that simulate
// (particle systems, trails) advance, also headless, so their logic and bounds work without
// graphics; when a graphics backend is attached it lets the renderers that prepare get ready
// (skinning, sprite meshes), culls by layer and view, collects what each visible renderer draws,
// sorts (opaque front to back by material and mesh, transparent back to front), batches renderers
// that share mesh and material into instanced draws, and draws every base camera in depth order
// with its overlay stack, in linear space into an sRGB target, then shows it (with the frame-time
// overlay when enabled). The renderers take part through their BaseRenderer hooks; the system
// walks only the enabled renderers of the work it does (see docs/rendering.md).
class Renderer final : public EngineSystem {
public:
    static constexpr std::string_view OwningModule = "render";
    Renderer();
    ~Renderer() override;

    // Makes the GL resources (compiles the shaders) on the backend's context. The error carries
    // the driver's message. Without this the renderer only simulates.
    Status AttachBackend(PlatformBackend& backend);
    bool HasGraphics() const;

    // Whether frames with graphics draw (on by default). Off, a frame only simulates, as a headless
    // one does: a run that writes only its last frame draws just that one.
    void SetDrawing(bool on) { drawing_ = on; }

    // Waits until the GPU has finished the frame (benchmarks, tests).
    void Finish();
    // Reads the last rendered frame back (null image without graphics).
    FrameImage CaptureFrame() const;
    // Writes the last rendered frame as PNG.
    Status SaveScreenshot(const std::string& path) const;

    // Screen-space triangles drawn over the cameras this frame, then emptied (user interface).
    ScreenDrawList& ScreenOverlay() { return screenList_; }

    // The frame-time overlay (F3 in a windowed run).
    void SetOverlayVisible(bool visible) { overlay_ = visible; }
    bool OverlayVisible() const { return overlay_; }
    // The whole-frame time the overlay shows (the main loop reports it).
    void ReportFrameTime(double ms);

    const RenderStats& Stats() const { return stats_; }

    // Renderers register while enabled.
    void Register(BaseRenderer& r);
    void Unregister(BaseRenderer& r);
    size_t RegisteredCount() const;
    // The registered renderers doing one kind of work (a RendererWork bit).
    size_t RegisteredCount(RendererWork work) const;

    // The enabled cameras, the first enabled light and render settings of active objects, in scene
    // order. Each is a search of the scene remembered until a component of its type is enabled or
    // disabled (the components say so through the calls below).
    std::vector<Camera*> EnabledCameras();
    Light* FirstLight();
    RenderSettings* FirstRenderSettings();
    void CamerasChanged();
    void LightsChanged();
    void RenderSettingsChanged();

    int Order() const override { return 0; }
    bool RunsIn(FramePhase phase) const override { return phase == FramePhase::Render; }
    void Run(FramePhase phase, float dt) override;
    void Shutdown() override;

    static Renderer* Current();

private:
    struct Lists;
    class Collector;
    void Simulate(float dt);
    void Draw();
    const Material* Fallback(FallbackMaterial kind) const;
    std::unique_ptr<Lists> lists_;
    std::unique_ptr<RenderDevice> device_;
    PlatformBackend* backend_ = nullptr;
    // What renderers without materials draw with.
    std::shared_ptr<Material> defaultLit_, defaultSprite_, defaultAdditive_;
    RenderStats stats_;
    bool overlay_ = false;
    bool swept_ = false;
    bool drawing_ = true;
    std::vector<double> frameTimes_;
    ScreenDrawList screenList_;
};

} // namespace engine

#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/core/Result.h"
#include "engine/render/ScreenDrawList.h"

namespace engine {

class BaseRenderer;
class Camera;
class Material;
class PlatformBackend;
class RenderDevice;

// Figures of the last rendered frame.
struct RenderStats {
    int cameras = 0;
    int visibleRenderers = 0;
    int culledRenderers = 0;
    int drawCalls = 0;
    int instancedDraws = 0; // draw calls that drew more than one renderer
    int triangles = 0;
    int particles = 0;
    // CPU milliseconds of the renderer's own submission: culling, sorting, uniform and buffer
    // updates and draw calls (no swap, no finish).
    double submissionMs = 0;
    // The part of submissionMs spent inside the driver's draw calls. On a software rasteriser
    // (Mesa llvmpipe) vertex shading runs there, on the calling thread; on a GPU it is small.
    double drawCallMs = 0;
    double frameMs = 0; // the whole engine frame, as measured by the caller (overlay)
};

// A frame read back from the GPU: RGBA8, rows bottom to top, sRGB values as shown.
struct FrameImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    // The pixel at (x, y) from the bottom left, as 0xRRGGBBAA; 0 outside.
    uint32_t Pixel(int x, int y) const;
    Status SavePng(const std::string& path) const;
};

// The renderer system (FramePhase::Render). Each frame it advances particle systems and trails
// (also headless, so their logic and bounds work without graphics), and, when a graphics backend
// is attached, skins skinned meshes, culls by layer and view, sorts (opaque front to back by
// material and mesh, transparent back to front), batches renderers that share mesh and material
// into instanced draws, and draws every base camera in depth order with its overlay stack, in
// linear space into an sRGB target, then shows it (with the frame-time overlay when enabled).
class Renderer final : public EngineSystem {
public:
    Renderer();
    ~Renderer() override;

    // Makes the GL resources (compiles the shaders) on the backend's context. The error carries
    // the driver's message. Without this the renderer only simulates.
    Status AttachBackend(PlatformBackend& backend);
    bool HasGraphics() const;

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
    size_t RegisteredCount() const { return renderers_.size(); }

    int Order() const override { return 0; }
    bool RunsIn(FramePhase phase) const override { return phase == FramePhase::Render; }
    void Run(FramePhase phase, float dt) override;
    void Shutdown() override;

    static Renderer* Current();

private:
    void Simulate(float dt);
    void Draw();
    std::vector<Ref<BaseRenderer>> renderers_;
    std::unordered_map<uint64_t, size_t> index_; // renderer id -> slot in renderers_
    std::unique_ptr<RenderDevice> device_;
    PlatformBackend* backend_ = nullptr;
    // What renderers without materials draw with.
    std::shared_ptr<Material> defaultLit_, defaultSprite_, defaultAdditive_;
    RenderStats stats_;
    bool overlay_ = false;
    bool swept_ = false;
    std::vector<double> frameTimes_;
    ScreenDrawList screenList_;
};

} // namespace engine

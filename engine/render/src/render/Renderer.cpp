/*
 * Runs the render phase: Run tidies the registry, lets renderers simulate, and draws only when
 * drawing is on and a graphics device is ready. Draw prepares the renderers, gathers light and
 * fog, then for each camera culls by layer and frustum and has the remaining renderers add draw
 * items through the Collector for the RenderDevice. Lists holds the renderer registry and the
 * remembered scene searches. Screen triangles go between the ordinary cameras and the overlay
 * cameras that draw over the interface.
 */
#include "engine/render/Renderer.h"

#include <stb/stb_image_write.h>

#include <chrono>
#include <unordered_map>

#include "engine/core/DriverAllocations.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformBackend.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRenderSettings.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "render/RenderInternal.h"
#include "render/RendererRegistry.h"
#include "render/SceneList.h"
#include "render/gl/RenderDevice.h"

namespace engine {

// ---- FrameImage ----

uint32_t FrameImage::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    // Four bytes per pixel, rows from the bottom: in an image 4 wide, (1, 2) starts at byte (2 x 4
    // + 1) x 4 = 36.
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return static_cast<uint32_t>(rgba[i]) << 24 | static_cast<uint32_t>(rgba[i + 1]) << 16 |
           static_cast<uint32_t>(rgba[i + 2]) << 8 | rgba[i + 3];
}

Status FrameImage::SavePng(const std::string& path) const {
    if (width <= 0 || height <= 0) return Error{"screenshot " + path + ": no frame was rendered (no graphics context)"};
    // Our rows run bottom to top; PNG's top to bottom.
    std::vector<uint8_t> flipped(rgba.size());
    const size_t row = static_cast<size_t>(width) * 4;
    // Output row y takes input row height - 1 - y: with 3 rows, 0, 1, 2 read from 2, 1, 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(flipped.data() + static_cast<size_t>(y) * row,
                    rgba.data() + static_cast<size_t>(height - 1 - y) * row, row);
    if (!stbi_write_png(path.c_str(), width, height, 4, flipped.data(), static_cast<int>(row)))
        return Error{"screenshot " + path + ": cannot write the file"};
    return {};
}

// ---- Renderer ----

namespace {

// The six clip planes of a view-projection matrix, facing inwards, for testing world boxes against
// a camera's view.
struct Frustum {
    Vec4 planes[6];
    explicit Frustum(const Mat4& m) {
        // glm indexes [column][row], so r0 to r3 are the matrix rows. A point's clip x is its dot
        // product with r0 and its clip w the one with r3, so -w <= x <= w becomes r3 + r0 >= 0 and
        // r3 - r0 >= 0. The rows for y and z give the other four planes.
        const Vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]), r1(m[0][1], m[1][1], m[2][1], m[3][1]),
            r2(m[0][2], m[1][2], m[2][2], m[3][2]), r3(m[0][3], m[1][3], m[2][3], m[3][3]);
        planes[0] = r3 + r0;
        planes[1] = r3 - r0;
        planes[2] = r3 + r1;
        planes[3] = r3 - r1;
        planes[4] = r3 + r2;
        planes[5] = r3 - r2;
    }
    bool Visible(const Bounds& b) const {
        for (const Vec4& p : planes) {
            const Vec3 n(p);
            // The highest value the plane reaches anywhere in the box: the centre's value plus the
            // extents projected on the normal. Below zero the whole box is outside. With plane (1,
            // 0, 0, 1), a box at x = -3 with extent 1 gives -3 + 1 + 1 = -1 and is culled; at x =
            // -2 it gives 0 and stays. The planes need no normalising, since only the sign counts.
            const float d = glm::dot(n, b.center) + p.w + glm::dot(glm::abs(n), b.extents);
            if (d < 0) return false;
        }
        // A box outside near a frustum corner can still pass all six tests; it is then drawn
        // needlessly, but no visible box is lost.
        return true;
    }
};

} // namespace

Renderer::Renderer()
    : lists_(std::make_unique<Lists>()), defaultLit_(std::make_shared<Material>("Lit", Color::White())),
      defaultSprite_(std::make_shared<Material>("Sprite", Color::White())),
      defaultAdditive_(std::make_shared<Material>("Additive", Color::White())) {}

Renderer::~Renderer() { Shutdown(); }

Renderer* Renderer::Current() {
    Engine* e = Engine::TryCurrent();
    return e ? e->FindSystem<Renderer>() : nullptr;
}

Status Renderer::AttachBackend(PlatformBackend& backend) {
    auto device = std::make_unique<RenderDevice>();
    // The device becomes a member only after Init succeeds, so a failed attach releases what was
    // made and leaves the renderer as it was.
    if (Status s = device->Init(backend); !s) {
        device->Release();
        return s;
    }
    backend_ = &backend;
    device_ = std::move(device);
    return {};
}

bool Renderer::HasGraphics() const { return device_ && device_->Ready(); }

// Also runs from the destructor; a second call finds no device to release. Afterwards HasGraphics
// is false, so Run only simulates.
void Renderer::Shutdown() {
    DriverAllocations driver;
    if (device_) device_->Release();
    device_.reset();
    backend_ = nullptr;
}

void Renderer::Finish() {
    if (HasGraphics()) glFinish();
}

FrameImage Renderer::CaptureFrame() const {
    DriverAllocations driver;
    return HasGraphics() ? device_->Capture() : FrameImage{};
}

Status Renderer::SaveScreenshot(const std::string& path) const { return CaptureFrame().SavePng(path); }

void Renderer::ReportFrameTime(double ms) {
    stats_.frameMs = ms;
    frameTimes_.push_back(ms);
    // Keeps the latest 121 to 240 times: the 241st drops the oldest 120 at once, so the vector is
    // not shifted on every frame.
    if (frameTimes_.size() > 240) frameTimes_.erase(frameTimes_.begin(), frameTimes_.begin() + 120);
}

// Kept out of the header, so the registry and scene list types stay private to the renderer's
// sources.
struct Renderer::Lists {
    RendererRegistry renderers;
    SceneList<Camera> cameras;
    SceneList<Light> lights;
    SceneList<RenderSettings> settings;
};

void Renderer::Register(BaseRenderer& r) { lists_->renderers.Add(r); }
void Renderer::Unregister(BaseRenderer& r) { lists_->renderers.Remove(r); }
size_t Renderer::RegisteredCount() const { return lists_->renderers.Count(); }
size_t Renderer::RegisteredCount(RendererWork work) const { return lists_->renderers.CountDoing(work); }

std::vector<Camera*> Renderer::EnabledCameras() {
    std::vector<Camera*> out;
    lists_->cameras.ForEachEnabled([&](Camera& c) {
        out.push_back(&c);
        return true;
    });
    return out;
}

Light* Renderer::FirstLight() { return lists_->lights.FirstEnabled(); }
RenderSettings* Renderer::FirstRenderSettings() { return lists_->settings.FirstEnabled(); }

void Renderer::CamerasChanged() { lists_->cameras.Changed(); }
void Renderer::LightsChanged() { lists_->lights.Changed(); }
void Renderer::RenderSettingsChanged() { lists_->settings.Changed(); }

void Renderer::Run(FramePhase, float dt) {
    RendererRegistry& registry = lists_->renderers;
    if (!swept_) {
        // Renderers enabled before this system existed.
        swept_ = true;
        for (BaseRenderer* r : Engine::Current().FindAll<BaseRenderer>())
            if (r->IsActiveAndEnabled()) registry.Add(*r);
    }
    registry.DropDestroyed();
    Simulate(dt);
    if (drawing_ && HasGraphics()) Draw();
    screenList_.Clear(); // also headless: the list holds one frame
}

namespace {
// Calls visit on each member doing work that is enabled on an active object now. By index: a hook
// that disables a renderer changes the list under the walk.
template <class F> void ForEachDoing(RendererRegistry& registry, RendererWork work, F&& visit) {
    const auto& members = registry.Doing(work);
    for (size_t i = 0; i < members.size(); ++i) {
        BaseRenderer* r = members[i].renderer.Get();
        if (r && r->IsActiveAndEnabled()) visit(*r);
    }
}
} // namespace

void Renderer::Simulate(float dt) {
    // The simulating renderers receive stats_ itself, so the count restarts here each frame. The
    // other figures stay those of the last drawn frame until Draw replaces them.
    stats_.particles = 0;
    ForEachDoing(lists_->renderers, kSimulates, [&](BaseRenderer& r) { r.Simulate(dt, stats_); });
}

// What the renderers hand over for one camera, made into the device's draw items.
class Renderer::Collector final : public DrawCollector {
public:
    Collector(RenderDevice& device, const Renderer& renderer, std::vector<DrawItem>& items)
        : dev_(device), system_(renderer), items_(items) {}

    // The order for each camera is BeginCamera, then for each visible renderer BeginRenderer, its
    // CollectDraws and EndRenderer. Items and immediate buffers are cleared together because
    // immediate items hold index offsets into those buffers.
    void BeginCamera(const Camera& camera) {
        camera_ = &camera;
        items_.clear();
        dev_.ClearImmediate();
    }
    void BeginRenderer(BaseRenderer& r, float distance) {
        renderer_ = &r;
        distance_ = distance;
    }
    // Closes the renderer's open geometry, if any: kept when it has triangles.
    void EndRenderer() {
        if (!open_) return;
        open_ = false;
        // The range is whatever was appended since BeginGeometry: if the buffer held 12 indices
        // then and holds 18 now, firstIndex is 12 and indexCount 6.
        geometry_.indexCount = static_cast<uint32_t>(dev_.ImmediateIndices().size()) - geometry_.firstIndex;
        if (geometry_.indexCount) items_.push_back(geometry_);
    }

    const Camera& ViewingCamera() const override { return *camera_; }

    void AddMesh(const std::shared_ptr<Mesh>& mesh, FallbackMaterial fallback, const Texture* texture,
                 const std::shared_ptr<Mesh>& streams) override {
        // A renderer may mix geometry and meshes; closing the open geometry first ends its index
        // range and keeps the items in the order they were added.
        EndRenderer();
        const GLuint tex = dev_.TextureOf(texture);
        const GpuMesh* gm = dev_.Upload(mesh);
        if (!gm) return;
        GLuint vao = gm->vao;
        if (streams) {
            // The vertex array for separate streams is looked up by renderer id, as several
            // renderers can share one mesh with different streams. A result of 0 keeps the mesh's
            // own.
            if (GLuint sv = dev_.StreamsVao(Key(renderer_->Id()), *gm, *mesh, streams)) vao = sv;
        }
        const Mat4& model = renderer_->Owner().LocalToWorld();
        for (size_t s = 0; s < gm->submeshes.size(); ++s) {
            // An empty submesh draws nothing but still uses up its material slot, so later
            // submeshes keep their materials.
            if (gm->submeshes[s].second == 0) continue;
            const Material* mat = renderer_->MaterialAt(s);
            if (!mat) mat = system_.Fallback(fallback);
            DrawItem it = MakeItem(*mat, tex);
            it.vao = vao;
            it.firstIndex = gm->submeshes[s].first;
            it.indexCount = gm->submeshes[s].second;
            it.model = model;
            it.distance = distance_;
            // From the top bits down: 8 for the shader, 16 material, 8 texture, 20 vertex array,
            // 12 submesh. Ordering by the key therefore groups by shader first, then material.
            // Shader 2, material 3, texture 5, array 7, submesh 1 give 0x0200030500007001. The
            // masks keep a large number from spilling into the field above.
            it.sortKey = static_cast<uint64_t>(it.shader) << 56 |
                         static_cast<uint64_t>(MaterialId(mat) & 0xffffu) << 40 |
                         static_cast<uint64_t>(it.texture & 0xffu) << 32 | static_cast<uint64_t>(vao & 0xfffffu) << 12 |
                         (s & 0xfffu);
            items_.push_back(it);
        }
    }

    ImmediateGeometry BeginGeometry(GeometryTexture texture) override {
        EndRenderer();
        const Material* mat = renderer_->MaterialAt(0);
        if (!mat) mat = system_.Fallback(FallbackMaterial::Additive);
        geometry_ = MakeItem(*mat, texture == GeometryTexture::SoftDot ? dev_.ParticleTexture() : dev_.WhiteTexture());
        geometry_.immediate = true;
        // Overrides the material's own flag, so these triangles show from both sides.
        geometry_.doubleSided = true;
        geometry_.distance = distance_;
        geometry_.sortKey = static_cast<uint64_t>(geometry_.shader) << 56 | static_cast<uint64_t>(MaterialId(mat))
                                                                                << 32;
        // Marks where the caller's triangles will start. The caller appends to the returned device
        // buffers, and the item is added only when EndRenderer closes it.
        geometry_.firstIndex = static_cast<uint32_t>(dev_.ImmediateIndices().size());
        open_ = true;
        return {dev_.ImmediateVertices(), dev_.ImmediateIndices()};
    }

private:
    DrawItem MakeItem(const Material& mat, GLuint texture) {
        DrawItem it;
        it.material = &mat;
        it.shader = mat.Shader();
        it.queue = mat.RenderQueueValue();
        it.doubleSided = mat.doubleSided;
        // Material colours are sRGB, while drawing happens in linear space.
        it.color = ToLinear(mat.color).ToVec4();
        const Texture* tex = mat.texture.Get();
        // The material's own texture wins; the one passed in only fills the gap.
        it.texture = tex ? dev_.TextureOf(tex) : texture;
        return it;
    }
    // Materials are numbered in the order the frame meets them (the sort keys hold the number).
    uint32_t MaterialId(const Material* m) {
        // A known material keeps its number; a new one gets the map's size, so the first is 0, the
        // second 1. The map lives as long as the collector, one Draw, so numbers hold across that
        // frame's cameras.
        auto [it, inserted] = materialIds_.emplace(m, static_cast<uint32_t>(materialIds_.size()));
        return it->second;
    }

    RenderDevice& dev_;
    const Renderer& system_;
    std::vector<DrawItem>& items_;
    std::unordered_map<const Material*, uint32_t> materialIds_;
    const Camera* camera_ = nullptr;
    BaseRenderer* renderer_ = nullptr;
    float distance_ = 0;
    DrawItem geometry_;
    bool open_ = false;
};

const Material* Renderer::Fallback(FallbackMaterial kind) const {
    switch (kind) {
    case FallbackMaterial::Sprite: return defaultSprite_.get();
    case FallbackMaterial::Additive: return defaultAdditive_.get();
    case FallbackMaterial::Lit: break;
    }
    return defaultLit_.get();
}

void Renderer::Draw() {
    // Inside the driver's draw calls llvmpipe compiles and caches shader variants for good.
    DriverAllocations driver;
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    RenderDevice& dev = *device_;
    const int sw = Screen::Width(), sh = Screen::Height();
    dev.BeginFrame(sw, sh, Engine::Current().FrameIndex());
    RenderStats stats;
    // Simulate and ReportFrameTime set these two outside Draw, so they are carried over into the
    // fresh figures.
    stats.particles = stats_.particles;
    stats.frameMs = stats_.frameMs;

    // Once per frame, before any camera: skinning and sprite meshes.
    ForEachDoing(lists_->renderers, kPrepares, [](BaseRenderer& r) { r.Prepare(); });

    FrameLighting lighting;
    if (Light* light = FirstLight()) {
        lighting.lightDirection = light->Direction();
        const Color c = ToLinear(light->color);
        // Intensity scales the colour after conversion, so doubling it doubles the linear light.
        lighting.lightColor = Vec3(c.r, c.g, c.b) * light->intensity;
    }
    const RenderSettings defaults;
    const RenderSettings* rs = FirstRenderSettings();
    if (!rs) rs = &defaults;
    const Color amb = ToLinear(rs->ambientLight);
    lighting.ambient = {amb.r, amb.g, amb.b};
    if (rs->fog) {
        lighting.fogMode = static_cast<int>(rs->fogMode);
        lighting.fogParams = {rs->fogDensity, rs->fogStartDistance, rs->fogEndDistance, 0};
        const Color fc = ToLinear(rs->fogColor);
        lighting.fogColor = {fc.r, fc.g, fc.b};
    }

    std::vector<DrawItem> items;
    Collector collector(dev, *this, items);
    auto drawCamera = [&](Camera& cam, bool clearColor, bool clearDepth) {
        ++stats.cameras;
        collector.BeginCamera(cam);
        const Frustum frustum(cam.ViewProjectionMatrix());
        const Vec3 camPos = cam.Owner().Position(), camFwd = cam.Owner().Forward();
        const auto& renderers = lists_->renderers.All();
        // By index with the size read anew each time, since a renderer's hooks may change the list
        // during the walk.
        for (size_t i = 0; i < renderers.size(); ++i) {
            BaseRenderer* r = renderers[i].Get();
            if (!r || !r->IsActiveAndEnabled()) continue;
            // Tested before the bounds, so a renderer on a layer this camera skips counts neither
            // as visible nor as culled.
            if (!cam.DrawsLayer(r->Owner().Layer())) continue;
            const Bounds wb = r->WorldBounds();
            if (!frustum.Visible(wb)) {
                ++stats.culledRenderers;
                continue;
            }
            ++stats.visibleRenderers;
            // Depth along the view direction, not straight-line distance: from a camera at the
            // origin facing +Z, a centre at (3, 0, 4) is at 4, not 5.
            collector.BeginRenderer(*r, glm::dot(wb.center - camPos, camFwd));
            r->CollectDraws(collector);
            collector.EndRenderer();
        }
        dev.DrawCamera(cam, clearColor, clearDepth, cam.backgroundColor, items, lighting, stats);
    };

    std::vector<Camera*> bases;
    for (Camera* c : EnabledCameras()) {
        const auto* s = c->GetComponent<CameraRenderSettings>();
        // A camera without these settings counts as a base camera. Overlay cameras are drawn only
        // through a base camera's stack.
        if (!s || s->renderType == CameraRenderType::Base) bases.push_back(c);
    }
    // Stable, so cameras of equal depth keep their scene order.
    std::stable_sort(bases.begin(), bases.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    std::vector<Camera*> overInterface;
    for (Camera* cam : bases) {
        // Colour is cleared only for SolidColor, depth for everything but Nothing.
        drawCamera(*cam, cam->clearFlags == CameraClearFlags::SolidColor, cam->clearFlags != CameraClearFlags::Nothing);
        if (const auto* s = cam->GetComponent<CameraRenderSettings>()) {
            const std::vector<Ref<Camera>> stack = s->cameraStack; // a copy: drawing must not see edits
            for (const Ref<Camera>& ref : stack) {
                Camera* o = ref.Get();
                if (!o || o == cam || !o->IsActiveAndEnabled()) continue;
                const auto* os = o->GetComponent<CameraRenderSettings>();
                if (!os || os->renderType != CameraRenderType::Overlay) continue;
                // Stacked cameras never clear colour, which keeps the picture beneath them. Those
                // meant to cover the interface wait until the screen list is drawn.
                if (os->drawOverInterface) overInterface.push_back(o);
                else drawCamera(*o, false, o->clearFlags != CameraClearFlags::Nothing);
            }
        }
    }
    dev.DrawScreenList(screenList_, stats);
    screenList_.Clear();
    // Depth is cleared whatever the camera's flags say, so earlier cameras' depth cannot hide what
    // is drawn here.
    for (Camera* cam : overInterface) drawCamera(*cam, false, true);
    stats.submissionMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    // stats_ still holds the previous drawn frame here, so the overlay shows that frame's
    // submission time, and its own drawing is left out of the measured time.
    if (overlay_) dev.DrawOverlay(frameTimes_, stats_.submissionMs);
    stats_ = stats;
    if (backend_) dev.Present(backend_->DrawableWidth(), backend_->DrawableHeight());
    if (Engine::Current().FrameIndex() % 60 == 0) dev.CollectGarbage();
}

} // namespace engine

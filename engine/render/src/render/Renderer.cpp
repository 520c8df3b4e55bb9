#include "engine/render/Renderer.h"

#include <stb/stb_image_write.h>

#include <chrono>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRenderSettings.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/platform/Screen.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/core/DriverAllocations.h"
#include "render/gl/RenderDevice.h"

namespace engine {

// ---- FrameImage ----

uint32_t FrameImage::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return static_cast<uint32_t>(rgba[i]) << 24 | static_cast<uint32_t>(rgba[i + 1]) << 16 |
           static_cast<uint32_t>(rgba[i + 2]) << 8 | rgba[i + 3];
}

Status FrameImage::SavePng(const std::string& path) const {
    if (width <= 0 || height <= 0) return Error{"screenshot " + path + ": no frame was rendered (no graphics context)"};
    // Our rows run bottom to top; PNG's top to bottom.
    std::vector<uint8_t> flipped(rgba.size());
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(flipped.data() + static_cast<size_t>(y) * row, rgba.data() + static_cast<size_t>(height - 1 - y) * row, row);
    if (!stbi_write_png(path.c_str(), width, height, 4, flipped.data(), static_cast<int>(row)))
        return Error{"screenshot " + path + ": cannot write the file"};
    return {};
}

// ---- Renderer ----

namespace {
uint64_t Key(ObjectId id) { return static_cast<uint64_t>(id.index) << 32 | id.generation; }

struct Frustum {
    Vec4 planes[6];
    explicit Frustum(const Mat4& m) {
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
            const float d = glm::dot(n, b.center) + p.w + glm::dot(glm::abs(n), b.extents);
            if (d < 0) return false;
        }
        return true;
    }
};

} // namespace

Renderer::Renderer()
    : defaultLit_(std::make_shared<Material>("Lit", Color::White())),
      defaultSprite_(std::make_shared<Material>("Sprite", Color::White())),
      defaultAdditive_(std::make_shared<Material>("Additive", Color::White())) {}

Renderer::~Renderer() { Shutdown(); }

Renderer* Renderer::Current() {
    Engine* e = Engine::TryCurrent();
    return e ? e->GetSystem<Renderer>() : nullptr;
}

Status Renderer::AttachBackend(PlatformBackend& backend) {
    auto device = std::make_unique<RenderDevice>();
    if (Status s = device->Init(backend); !s) {
        device->Release();
        return s;
    }
    backend_ = &backend;
    device_ = std::move(device);
    return {};
}

bool Renderer::HasGraphics() const { return device_ && device_->Ready(); }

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
    if (frameTimes_.size() > 240) frameTimes_.erase(frameTimes_.begin(), frameTimes_.begin() + 120);
}

void Renderer::Register(BaseRenderer& r) {
    const uint64_t k = Key(r.Id());
    if (index_.count(k)) return;
    index_[k] = renderers_.size();
    renderers_.emplace_back(&r);
}

void Renderer::Unregister(BaseRenderer& r) {
    auto it = index_.find(Key(r.Id()));
    if (it == index_.end()) return;
    const size_t i = it->second;
    index_.erase(it);
    if (i + 1 != renderers_.size()) {
        renderers_[i] = renderers_.back();
        index_[Key(renderers_[i].Id())] = i;
    }
    renderers_.pop_back();
}

void Renderer::Run(FramePhase, float dt) {
    if (!swept_) {
        // Renderers enabled before this system existed.
        swept_ = true;
        for (BaseRenderer* r : Engine::Current().FindObjectsOfType<BaseRenderer>())
            if (r->IsActiveAndEnabled()) Register(*r);
    }
    // Drop entries whose component died without Disabled() reaching us.
    for (size_t i = 0; i < renderers_.size();) {
        if (!renderers_[i].Get()) {
            index_.erase(Key(renderers_[i].Id()));
            if (i + 1 != renderers_.size()) {
                renderers_[i] = renderers_.back();
                index_[Key(renderers_[i].Id())] = i;
            }
            renderers_.pop_back();
        } else ++i;
    }
    Simulate(dt);
    if (HasGraphics()) Draw();
    screenList_.Clear(); // also headless: the list holds one frame
}

void Renderer::Simulate(float dt) {
    stats_.particles = 0;
    for (auto& ref : renderers_) {
        BaseRenderer* r = ref.Get();
        if (!r || !r->IsActiveAndEnabled()) continue;
        if (auto* ps = dynamic_cast<ParticleSystem*>(r)) {
            ps->Simulate(dt);
            stats_.particles += ps->ParticleCount();
        } else if (auto* tr = dynamic_cast<TrailRenderer*>(r)) {
            tr->Sample(dt);
        }
    }
}

namespace {
void AddParticles(RenderDevice& dev, const ParticleSystem& ps, const Camera& cam, DrawItem item, std::vector<DrawItem>& out) {
    auto& v = dev.ImmediateVertices();
    auto& idx = dev.ImmediateIndices();
    item.firstIndex = static_cast<uint32_t>(idx.size());
    const Quat rot = cam.Owner().Rotation();
    const Vec3 right = rot * Vec3(1, 0, 0), up = rot * Vec3(0, 1, 0);
    const bool local = ps.simulationSpace == ParticleSpace::Local;
    const Mat4& m = ps.Owner().LocalToWorld();
    for (const auto& p : ps.Particles()) {
        const Vec3 c = local ? Vec3(m * Vec4(p.position, 1.0f)) : p.position;
        const float h = p.size * 0.5f;
        const Color col = ToLinear(ps.ParticleColorNow(p));
        const Vec4 cv = col.ToVec4();
        const uint32_t base = static_cast<uint32_t>(v.size());
        v.push_back({c + (-right - up) * h, cv, {0, 0}});
        v.push_back({c + (-right + up) * h, cv, {0, 1}});
        v.push_back({c + (right + up) * h, cv, {1, 1}});
        v.push_back({c + (right - up) * h, cv, {1, 0}});
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    item.indexCount = static_cast<uint32_t>(idx.size()) - item.firstIndex;
    if (item.indexCount) out.push_back(item);
}

void AddTrail(RenderDevice& dev, const TrailRenderer& tr, const Camera& cam, DrawItem item, std::vector<DrawItem>& out) {
    std::vector<Vec3> pts;
    std::vector<float> ts;
    const float life = std::max(tr.time, 1e-4f);
    for (const auto& p : tr.Points()) {
        pts.push_back(p.position);
        ts.push_back(Clamp01(tr.AgeOf(p) / life));
    }
    if (tr.emitting && (pts.empty() || glm::distance(pts.back(), tr.Owner().Position()) > 1e-5f)) {
        pts.push_back(tr.Owner().Position());
        ts.push_back(0);
    }
    if (pts.size() < 2) return;
    auto& v = dev.ImmediateVertices();
    auto& idx = dev.ImmediateIndices();
    item.firstIndex = static_cast<uint32_t>(idx.size());
    const Vec3 eye = cam.Owner().Position();
    const uint32_t base = static_cast<uint32_t>(v.size());
    for (size_t i = 0; i < pts.size(); ++i) {
        const Vec3 dir = i + 1 < pts.size() ? pts[i + 1] - pts[i] : pts[i] - pts[i - 1];
        Vec3 side = glm::cross(dir, eye - pts[i]);
        const float len = glm::length(side);
        side = len > 1e-8f ? side / len : Vec3(1, 0, 0);
        const float hw = tr.WidthAt(ts[i]) * 0.5f;
        const Vec4 c = ToLinear(tr.ColorAt(ts[i])).ToVec4();
        const float u = static_cast<float>(i) / static_cast<float>(pts.size() - 1);
        v.push_back({pts[i] - side * hw, c, {u, 0}});
        v.push_back({pts[i] + side * hw, c, {u, 1}});
    }
    for (uint32_t i = 0; i + 1 < pts.size(); ++i) {
        const uint32_t a = base + i * 2;
        idx.insert(idx.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
    item.indexCount = static_cast<uint32_t>(idx.size()) - item.firstIndex;
    out.push_back(item);
}
} // namespace

void Renderer::Draw() {
    // Inside the driver's draw calls llvmpipe compiles and caches shader variants for good.
    DriverAllocations driver;
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    RenderDevice& dev = *device_;
    const int sw = Screen::Width(), sh = Screen::Height();
    dev.BeginFrame(sw, sh, Engine::Current().FrameIndex());
    RenderStats stats;
    stats.particles = stats_.particles;
    stats.frameMs = stats_.frameMs;

    const Material* defaultLit = defaultLit_.get();
    const Material* defaultSprite = defaultSprite_.get();
    const Material* defaultAdditive = defaultAdditive_.get();

    // Once per frame: skinning and sprite meshes.
    for (auto& ref : renderers_) {
        BaseRenderer* r = ref.Get();
        if (!r || !r->IsActiveAndEnabled()) continue;
        if (auto* sk = dynamic_cast<SkinnedMeshRenderer*>(r)) sk->Update();
        else if (auto* sp = dynamic_cast<SpriteRenderer*>(r)) sp->BuildMesh();
    }

    FrameLighting lighting;
    if (Light* light = Light::Main()) {
        lighting.lightDirection = light->Direction();
        const Color c = ToLinear(light->color);
        lighting.lightColor = Vec3(c.r, c.g, c.b) * light->intensity;
    }
    const RenderSettings defaults;
    const RenderSettings* rs = RenderSettings::Active();
    if (!rs) rs = &defaults;
    const Color amb = ToLinear(rs->ambientLight);
    lighting.ambient = {amb.r, amb.g, amb.b};
    if (rs->fog) {
        lighting.fogMode = static_cast<int>(rs->fogMode);
        lighting.fogParams = {rs->fogDensity, rs->fogStartDistance, rs->fogEndDistance, 0};
        const Color fc = ToLinear(rs->fogColor);
        lighting.fogColor = {fc.r, fc.g, fc.b};
    }

    std::unordered_map<const Material*, uint32_t> materialIds;
    auto materialId = [&](const Material* m) {
        auto [it, inserted] = materialIds.emplace(m, static_cast<uint32_t>(materialIds.size()));
        return it->second;
    };
    auto makeItem = [&](const Material* mat, GLuint texture) {
        DrawItem it;
        it.material = mat;
        it.shader = mat->Shader();
        it.queue = mat->RenderQueueValue();
        it.doubleSided = mat->doubleSided;
        it.color = ToLinear(mat->color).ToVec4();
        const Texture* tex = mat->texture.Get();
        it.texture = tex ? dev.TextureOf(tex) : texture;
        return it;
    };

    std::vector<DrawItem> items;
    auto drawCamera = [&](Camera& cam, bool clearColor, bool clearDepth) {
        ++stats.cameras;
        items.clear();
        dev.ClearImmediate();
        const Frustum frustum(cam.ViewProjectionMatrix());
        const Vec3 camPos = cam.Owner().Position(), camFwd = cam.Owner().Forward();
        for (auto& ref : renderers_) {
            BaseRenderer* r = ref.Get();
            if (!r || !r->IsActiveAndEnabled()) continue;
            if (!cam.DrawsLayer(r->Owner().Layer())) continue;
            const Bounds wb = r->WorldBounds();
            if (!frustum.Visible(wb)) {
                ++stats.culledRenderers;
                continue;
            }
            ++stats.visibleRenderers;
            const float dist = glm::dot(wb.center - camPos, camFwd);
            std::shared_ptr<Mesh> mesh;
            std::shared_ptr<Mesh> streams;
            GLuint texture = dev.WhiteTexture();
            const Material* fallback = defaultLit;
            if (auto* mr = dynamic_cast<MeshRenderer*>(r)) {
                if (MeshFilter* f = mr->Filter()) mesh = f->SharedMesh();
                streams = mr->AdditionalVertexStreams();
            } else if (auto* sk = dynamic_cast<SkinnedMeshRenderer*>(r)) {
                mesh = sk->SkinnedMesh();
            } else if (auto* sp = dynamic_cast<SpriteRenderer*>(r)) {
                mesh = sp->BuildMesh();
                fallback = defaultSprite;
                if (const Sprite* s = sp->sprite.Get()) texture = dev.TextureOf(s->texture.Get());
            } else if (auto* ps = dynamic_cast<ParticleSystem*>(r)) {
                const Material* mat = r->MaterialAt(0);
                if (!mat) mat = defaultAdditive;
                DrawItem it = makeItem(mat, dev.ParticleTexture());
                it.immediate = true;
                it.doubleSided = true;
                it.distance = dist;
                it.sortKey = static_cast<uint64_t>(it.shader) << 56 | static_cast<uint64_t>(materialId(mat)) << 32;
                AddParticles(dev, *ps, cam, it, items);
                continue;
            } else if (auto* tr = dynamic_cast<TrailRenderer*>(r)) {
                const Material* mat = r->MaterialAt(0);
                if (!mat) mat = defaultAdditive;
                DrawItem it = makeItem(mat, texture);
                it.immediate = true;
                it.doubleSided = true;
                it.distance = dist;
                it.sortKey = static_cast<uint64_t>(it.shader) << 56 | static_cast<uint64_t>(materialId(mat)) << 32;
                AddTrail(dev, *tr, cam, it, items);
                continue;
            }
            const GpuMesh* gm = dev.Upload(mesh);
            if (!gm) continue;
            GLuint vao = gm->vao;
            if (streams) {
                if (GLuint sv = dev.StreamsVao(Key(r->Id()), *gm, *mesh, streams)) vao = sv;
            }
            const Mat4& model = r->Owner().LocalToWorld();
            for (size_t s = 0; s < gm->submeshes.size(); ++s) {
                if (gm->submeshes[s].second == 0) continue;
                const Material* mat = r->MaterialAt(s);
                if (!mat) mat = fallback;
                DrawItem it = makeItem(mat, texture);
                it.vao = vao;
                it.firstIndex = gm->submeshes[s].first;
                it.indexCount = gm->submeshes[s].second;
                it.model = model;
                it.distance = dist;
                it.sortKey = static_cast<uint64_t>(it.shader) << 56 | static_cast<uint64_t>(materialId(mat) & 0xffffu) << 40 |
                             static_cast<uint64_t>(it.texture & 0xffu) << 32 | static_cast<uint64_t>(vao & 0xfffffu) << 12 |
                             (s & 0xfffu);
                items.push_back(it);
            }
        }
        dev.DrawCamera(cam, clearColor, clearDepth, cam.backgroundColor, items, lighting, stats);
    };

    std::vector<Camera*> bases;
    for (Camera* c : Camera::AllCameras()) {
        const auto* s = c->GetComponent<CameraRenderSettings>();
        if (!s || s->renderType == CameraRenderType::Base) bases.push_back(c);
    }
    std::stable_sort(bases.begin(), bases.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    for (Camera* cam : bases) {
        drawCamera(*cam, cam->clearFlags == CameraClearFlags::SolidColor, cam->clearFlags != CameraClearFlags::Nothing);
        if (const auto* s = cam->GetComponent<CameraRenderSettings>()) {
            const std::vector<Ref<Camera>> stack = s->cameraStack; // a copy: drawing must not see edits
            for (const Ref<Camera>& ref : stack) {
                Camera* o = ref.Get();
                if (!o || o == cam || !o->IsActiveAndEnabled()) continue;
                const auto* os = o->GetComponent<CameraRenderSettings>();
                if (!os || os->renderType != CameraRenderType::Overlay) continue;
                drawCamera(*o, false, o->clearFlags != CameraClearFlags::Nothing);
            }
        }
    }
    dev.DrawScreenList(screenList_, stats);
    screenList_.Clear();
    stats.submissionMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (overlay_) dev.DrawOverlay(frameTimes_, stats_.submissionMs);
    stats_ = stats;
    if (backend_) dev.Present(backend_->DrawableWidth(), backend_->DrawableHeight());
    if (Engine::Current().FrameIndex() % 60 == 0) dev.CollectGarbage();
}

} // namespace engine

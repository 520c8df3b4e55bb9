/*
 * Implements the renderer components: they join and leave the Renderer system as they are enabled
 * and disabled, report world bounds, and hand their meshes to a DrawCollector. Mesh renderers pass
 * their filter's shared mesh, skinned ones a copy posed on the CPU, and sprites a flat mesh built
 * on demand. The skinned and sprite meshes are kept between frames and rebuilt only when a
 * recorded input differs. For a skinned renderer, Update() has to run before CollectDraws(), which
 * passes on the mesh that Update() made.
 */
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/io/AssetCatalogue.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "render/RenderInternal.h"

namespace engine {

// Gives an axis-aligned box around the transformed box. The centre moves as a point; the extents
// go through the absolute values of the linear part, so no term can cancel another. Turning
// extents (1, 2, 0) by 90 degrees about Z gives (2, 1, 0).
Bounds TransformBounds(const Bounds& local, const Mat4& m) {
    const Vec3 c = Vec3(m * Vec4(local.center, 1.0f));
    const glm::mat3 a(m);
    Vec3 e(0);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) e[i] += std::abs(a[j][i]) * local.extents[j];
    return {c, e};
}

// An index past the end takes the last material: with two materials, index 5 gives the second. The
// empty test has to come first, as size() - 1 would wrap around.
Material* BaseRenderer::MaterialAt(size_t index) const {
    if (materials.empty()) return nullptr;
    return materials[std::min(index, materials.size() - 1)].Get();
}

// Does nothing when there is no current engine or it has no Renderer system.
void BaseRenderer::Enabled() {
    if (Engine* e = Engine::TryCurrent())
        if (auto* r = e->FindSystem<Renderer>()) r->Register(*this);
}

void BaseRenderer::Disabled() {
    if (Engine* e = Engine::TryCurrent())
        if (auto* r = e->FindSystem<Renderer>()) r->Unregister(*this);
}

// ---- MeshRenderer ----

MeshFilter* MeshRenderer::Filter() const { return GetComponent<MeshFilter>(); }

// Without a mesh this is a box of zero size at the object's position, so callers still get a
// place.
Bounds MeshRenderer::WorldBounds() const {
    const MeshFilter* f = Filter();
    const Mesh* m = f ? f->GetMesh() : nullptr;
    if (!m) return {Owner().Position(), Vec3(0)};
    return TransformBounds(m->bounds, Owner().LocalToWorld());
}

void MeshRenderer::CollectDraws(DrawCollector& draws) {
    const MeshFilter* f = Filter();
    draws.AddMesh(f ? f->SharedMesh() : nullptr, FallbackMaterial::Lit, nullptr, additionalVertexStreams_);
}

// ---- SkinnedMeshRenderer ----

void SkinnedMeshRenderer::BakeMesh(Mesh& out) const {
    const Mesh* src = sharedMesh.Get();
    if (!src) {
        // Without a source the target is emptied rather than left with the last pose.
        out.positions.clear();
        out.normals.clear();
        out.tangents.clear();
        out.colors.clear();
        for (auto& c : out.uv) c.clear();
        out.submeshes.clear();
        out.RecalculateBounds();
        out.MarkChanged();
        return;
    }
    // Everything is copied first, so an unskinned source is already complete here; the skinning
    // loop then overwrites positions and normals.
    out.positions = src->positions;
    out.normals = src->normals;
    out.tangents = src->tangents;
    out.colors = src->colors;
    out.uv = src->uv;
    out.uvComponents = src->uvComponents;
    out.submeshes = src->submeshes;
    // The result is already posed, so it must not carry weights that would let it be skinned
    // again.
    out.boneWeights.clear();
    out.bindPoses.clear();
    if (src->IsSkinned() && src->boneWeights.size() == src->positions.size()) {
        // Bones are placed in world space, but the result is stored relative to this object,
        // because drawing and WorldBounds() apply LocalToWorld() to it.
        const Mat4 toLocal = Owner().WorldToLocal();
        std::vector<Mat4> skin(src->bindPoses.size(), Mat4(1.0f));
        for (size_t i = 0; i < skin.size(); ++i) {
            // A bind pose with no bone, or a destroyed one, gets the identity and holds its share
            // of the vertex in place.
            const SceneObject* bone = i < bones.size() ? bones[i].Get() : nullptr;
            skin[i] = bone ? toLocal * bone->LocalToWorld() * src->bindPoses[i] : Mat4(1.0f);
        }
        const bool hasNormals = src->normals.size() == src->positions.size();
        for (size_t v = 0; v < src->positions.size(); ++v) {
            const BoneWeight& bw = src->boneWeights[v];
            Mat4 m(0.0f);
            float total = 0;
            for (int k = 0; k < 4; ++k) {
                if (bw.weight[k] <= 0 || bw.index[k] >= skin.size()) continue;
                m += skin[bw.index[k]] * bw.weight[k];
                total += bw.weight[k];
            }
            // Weights that do not add up to one are rescaled: 0.5 and 0.25 total 0.75, so the
            // matrix is divided by 0.75. With no usable weight the vertex stays where the source
            // has it.
            if (total <= 0) m = Mat4(1.0f);
            else if (std::abs(total - 1.0f) > 1e-4f) m *= 1.0f / total;
            out.positions[v] = Vec3(m * Vec4(src->positions[v], 1.0f));
            if (hasNormals) {
                const Vec3 n = glm::mat3(m) * src->normals[v];
                const float len = glm::length(n);
                out.normals[v] = len > 1e-12f ? n / len : src->normals[v];
            }
        }
    }
    out.RecalculateBounds();
    out.MarkChanged();
}

// Returns the posed mesh, still owned by this component, or null without a source. It bakes only
// when the source mesh, its version, the own transform or a bone's transform version differs from
// the last bake.
Mesh* SkinnedMeshRenderer::Update() {
    const Mesh* src = sharedMesh.Get();
    if (!src) return nullptr;
    // The mesh object is made once and refilled later, so GPU caches keyed by its address keep
    // their entry.
    if (!skinned_) {
        skinned_ = std::make_shared<Mesh>();
        AssetCatalogue::Stamp(*skinned_, src->Name() + " (skinned)", src->SourceFile());
    }
    bool changed = src != source_ || src->Version() != sourceVersion_ || Owner().TransformVersion() != ownVersion_;
    boneVersions_.resize(bones.size(), 0);
    for (size_t i = 0; i < bones.size(); ++i) {
        const SceneObject* b = bones[i].Get();
        // A missing bone counts as version 0, so losing a bone with another version also triggers
        // a bake.
        const uint64_t v = b ? b->TransformVersion() : 0;
        if (v != boneVersions_[i]) {
            // The loop runs on after the first difference, since the versions of the remaining
            // bones must be recorded too.
            boneVersions_[i] = v;
            changed = true;
        }
    }
    if (changed) {
        BakeMesh(*skinned_);
        source_ = src;
        sourceVersion_ = src->Version();
        ownVersion_ = Owner().TransformVersion();
    }
    return skinned_.get();
}

// Uses the posed mesh's bounds once there is one, and the source mesh's until then.
Bounds SkinnedMeshRenderer::WorldBounds() const {
    const Mesh* m = skinned_ ? skinned_.get() : sharedMesh.Get();
    if (!m) return {Owner().Position(), Vec3(0)};
    return TransformBounds(m->bounds, Owner().LocalToWorld());
}

void SkinnedMeshRenderer::CollectDraws(DrawCollector& draws) { draws.AddMesh(skinned_, FallbackMaterial::Lit); }

// ---- SpriteRenderer ----

Vec2 SpriteRenderer::DrawnSize() const {
    if (drawMode != SpriteDrawMode::Simple) return size;
    const Sprite* s = sprite.Get();
    return s ? s->Size() : Vec2(1, 1);
}

namespace {
// Splits [0, total] into the three parts of a sliced axis: the two borders (shrunk together when
// they do not fit) and the middle. Returns the four edge positions.
std::array<float, 4> SliceAxis(float total, float lo, float hi) {
    // Borders of 2 and 4 on a length of 3 shrink by 0.5 to 1 and 2, giving edges 0, 1, 1, 3 and an
    // empty middle. The second test keeps a zero sum out of the division.
    if (lo + hi > total && lo + hi > 0) {
        const float k = total / (lo + hi);
        lo *= k;
        hi *= k;
    }
    return {0, lo, total - hi, total};
}
} // namespace

// Returns the kept mesh while the key matches. A new property that affects the geometry has to
// join Key, or changing it would leave the old mesh in use.
const std::shared_ptr<Mesh>& SpriteRenderer::BuildMesh() {
    const Sprite* s = sprite.Get();
    const Key key{s, drawMode, size, color, flipX, flipY};
    if (mesh_ && key == built_) return mesh_;
    built_ = key;
    if (!mesh_) mesh_ = std::make_shared<Mesh>();
    Mesh& m = *mesh_;
    m.positions.clear();
    m.colors.clear();
    m.uv[0].clear();
    m.uvComponents = {2, 0, 0, 0};
    m.normals.clear();
    m.submeshes.assign(1, {});
    auto& idx = m.submeshes[0].indices;

    const Vec2 drawn = DrawnSize();
    const Vec2 pivot = s ? s->pivot : Vec2(0.5f);
    const Vec4 uv = s ? s->UvRect() : Vec4(0, 0, 1, 1);
    const float ppu = s && s->pixelsPerUnit > 0 ? s->pixelsPerUnit : 100;
    const Vec4 border = s ? s->border / ppu : Vec4(0); // world units: left, bottom, right, top
    const Vec2 spriteSize = s ? s->Size() : Vec2(1);
    const Vec4 uvBorder = s && spriteSize.x > 0 && spriteSize.y > 0
                              ? Vec4(border.x / spriteSize.x * (uv.z - uv.x), border.y / spriteSize.y * (uv.w - uv.y),
                                     border.z / spriteSize.x * (uv.z - uv.x), border.w / spriteSize.y * (uv.w - uv.y))
                              : Vec4(0);
    const Color lin = ToLinear(color);
    // Puts the pivot at the local origin: pivot (0.5, 0.5) and size 2 by 1 start the sprite at
    // (-1, -0.5).
    const Vec2 origin = -pivot * drawn;

    auto quad = [&](Vec2 p0, Vec2 p1, Vec2 t0, Vec2 t1) {
        const uint32_t base = static_cast<uint32_t>(m.positions.size());
        auto px = [&](float x) { return flipX ? drawn.x - x : x; };
        auto py = [&](float y) { return flipY ? drawn.y - y : y; };
        const Vec2 c[4] = {{p0.x, p0.y}, {p0.x, p1.y}, {p1.x, p1.y}, {p1.x, p0.y}};
        const Vec2 t[4] = {{t0.x, t0.y}, {t0.x, t1.y}, {t1.x, t1.y}, {t1.x, t0.y}};
        for (int i = 0; i < 4; ++i) {
            m.positions.emplace_back(origin.x + px(c[i].x), origin.y + py(c[i].y), 0.0f);
            m.colors.push_back(lin);
            m.uv[0].emplace_back(t[i].x, t[i].y, 0, 0);
        }
        // Clockwise seen from -Z, the side a camera looking along +Z sees.
        const bool mirrored = flipX != flipY;
        // Flipping one axis reverses the winding, so two indices of each triangle swap to keep the
        // front side; flipping both is a half turn and needs no swap.
        if (!mirrored) idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        else idx.insert(idx.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    };

    if (drawMode == SpriteDrawMode::Simple || !s) {
        quad({0, 0}, drawn, {uv.x, uv.y}, {uv.z, uv.w});
    } else {
        const auto xs = SliceAxis(drawn.x, border.x, border.z);
        const auto ys = SliceAxis(drawn.y, border.y, border.w);
        const float us[4] = {uv.x, uv.x + uvBorder.x, uv.z - uvBorder.z, uv.z};
        const float vs[4] = {uv.y, uv.y + uvBorder.y, uv.w - uvBorder.w, uv.w};
        const float midW = spriteSize.x - border.x - border.z, midH = spriteSize.y - border.y - border.w;
        for (int j = 0; j < 3; ++j) {
            for (int i = 0; i < 3; ++i) {
                const float x0 = xs[i], x1 = xs[i + 1], y0 = ys[j], y1 = ys[j + 1];
                // Skips cells without area, such as a zero border. It also keeps the steps below
                // above zero, so the loops advance and the divisions hold.
                if (x1 - x0 <= 1e-6f || y1 - y0 <= 1e-6f) continue;
                const bool tileX = drawMode == SpriteDrawMode::Tiled && i == 1 && midW > 1e-6f;
                const bool tileY = drawMode == SpriteDrawMode::Tiled && j == 1 && midH > 1e-6f;
                // A cell that is not tiled takes its whole length as the step and so gets one
                // quad.
                const float stepX = tileX ? midW : x1 - x0, stepY = tileY ? midH : y1 - y0;
                for (float y = y0; y < y1 - 1e-6f; y += stepY) {
                    const float ye = std::min(y + stepY, y1);
                    // The last tile is cut to fit, and its texture range with it: a middle of 2.5
                    // with tiles of 1 ends in half a tile showing half the uv range.
                    const float fy = (ye - y) / stepY;
                    for (float x = x0; x < x1 - 1e-6f; x += stepX) {
                        const float xe = std::min(x + stepX, x1);
                        const float fx = (xe - x) / stepX;
                        quad({x, y}, {xe, ye}, {us[i], vs[j]},
                             {us[i] + (us[i + 1] - us[i]) * fx, vs[j] + (vs[j + 1] - vs[j]) * fy});
                        if (m.positions.size() > 40000) break; // a tiny tile in a huge size: stop somewhere
                    }
                }
            }
        }
    }
    m.normals.assign(m.positions.size(), Vec3(0, 0, -1));
    m.RecalculateBounds();
    m.MarkChanged();
    return mesh_;
}

// Worked out from size and pivot without building the mesh. Flips can be ignored, since they
// mirror within the same rectangle.
Bounds SpriteRenderer::WorldBounds() const {
    const Vec2 drawn = DrawnSize();
    const Sprite* s = sprite.Get();
    const Vec2 pivot = s ? s->pivot : Vec2(0.5f);
    const Vec2 lo = -pivot * drawn;
    const Bounds local = Bounds::FromMinMax(Vec3(lo, 0), Vec3(lo + drawn, 0));
    return TransformBounds(local, Owner().LocalToWorld());
}

void SpriteRenderer::CollectDraws(DrawCollector& draws) {
    const std::shared_ptr<Mesh>& mesh = BuildMesh();
    const Sprite* s = sprite.Get();
    draws.AddMesh(mesh, FallbackMaterial::Sprite, s ? s->texture.Get() : nullptr);
}

} // namespace engine

/*
 * Holds a list of scene objects as bones and deforms mesh vertices by them. FromHierarchy fixes
 * the bone order, ComputePalette turns the bones' current transforms into one matrix per bind
 * pose, and Skin blends those matrices per vertex. Bind poses, palette and bone weights must
 * therefore use the same bone indices.
 */
#include "engine/animation/Skeleton.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Mesh.h"

namespace engine {

namespace {
// Depth first, parent before children, so the hierarchy's child order decides each bone's index.
void Collect(SceneObject& o, std::vector<Ref<SceneObject>>& out) {
    out.emplace_back(&o);
    for (SceneObject* c : o.Children()) Collect(*c, out);
}
} // namespace

Skeleton Skeleton::FromHierarchy(SceneObject& root) {
    std::vector<Ref<SceneObject>> bones;
    Collect(root, bones);
    return Skeleton(std::move(bones));
}

SceneObject* Skeleton::Bone(size_t index) const { return index < bones_.size() ? bones_[index].Get() : nullptr; }

int Skeleton::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < bones_.size(); ++i)
        if (SceneObject* b = bones_[i].Get(); b && b->Name() == name) return static_cast<int>(i);
    return -1;
}

void Skeleton::ComputePalette(const std::vector<Mat4>& bindPoses, const Mat4& worldToSpace,
                              std::vector<Mat4>& palette) const {
    palette.resize(bindPoses.size());
    for (size_t i = 0; i < bindPoses.size(); ++i) {
        SceneObject* b = Bone(i);
        // Read right to left: bind pose, then the bone's world transform, then the target space. A
        // missing bone gets the identity.
        palette[i] = b ? worldToSpace * b->LocalToWorld() * bindPoses[i] : Mat4(1.0f);
    }
}

void Skeleton::Skin(const Mesh& mesh, const std::vector<Mat4>& palette, std::vector<Vec3>& positions,
                    std::vector<Vec3>* normals) {
    const size_t n = mesh.positions.size();
    positions.resize(n);
    // When the counts differ, the caller's normals vector is left untouched.
    const bool withNormals = normals && mesh.normals.size() == n;
    if (withNormals) normals->resize(n);
    const bool skinned = mesh.boneWeights.size() == n;
    for (size_t v = 0; v < n; ++v) {
        if (!skinned) {
            positions[v] = mesh.positions[v];
            if (withNormals) (*normals)[v] = mesh.normals[v];
            continue;
        }
        const BoneWeight& bw = mesh.boneWeights[v];
        Mat4 m(0.0f);
        for (int k = 0; k < 4; ++k) {
            const float w = bw.weight[static_cast<size_t>(k)];
            const size_t bone = bw.index[static_cast<size_t>(k)];
            // The range test keeps a bad bone index from reading past the palette.
            if (w == 0 || bone >= palette.size()) continue;
            m += palette[bone] * w;
        }
        positions[v] = Vec3(m * Vec4(mesh.positions[v], 1.0f));
        if (withNormals) {
            // With w = 0 translation does not affect the normal. Blending can change its length,
            // so it is normalised again, and a zero result falls back to the mesh normal.
            const Vec3 nn = Vec3(m * Vec4(mesh.normals[v], 0.0f));
            const float len = glm::length(nn);
            (*normals)[v] = len > 0 ? nn / len : mesh.normals[v];
        }
    }
}

} // namespace engine

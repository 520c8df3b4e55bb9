/*
 * Flattens a hierarchy of scene objects into a bone list and deforms mesh vertices with it on the
 * CPU. FromHierarchy fixes the bone order, ComputePalette turns the bones' current world
 * transforms into one matrix per bind pose, and Skin blends those matrices for each vertex. The
 * bone index ties the steps together, so bind poses and vertex weights must follow the list's
 * order.
 */
#include "engine/animation/Skeleton.h"

#include "engine/core/SceneObject.h"
#include "engine/geometry/Mesh.h"

namespace engine {

namespace {
// Depth first, parent before children: a root with children A and B, where A has child C, gives
// root 0, A 1, C 2, B 3.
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
        // Applied right to left: bind pose, bone to world, world to the caller's space. A bone
        // that is gone or out of range gets identity.
        palette[i] = b ? worldToSpace * b->LocalToWorld() * bindPoses[i] : Mat4(1.0f);
    }
}

void Skeleton::Skin(const Mesh& mesh, const std::vector<Mat4>& palette, std::vector<Vec3>& positions,
                    std::vector<Vec3>* normals) {
    const size_t n = mesh.positions.size();
    positions.resize(n);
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
        const Vec3& p = mesh.positions[v];
        Vec3 outP(0), outN(0);
        for (size_t k = 0; k < 4; ++k) {
            const float w = bw.weight[k];
            const size_t bone = bw.index[k];
            if (w == 0 || bone >= palette.size()) continue;
            // Weighted sum of the bone-transformed point (the same as transforming by the
            // weighted matrix, without building it).
            const Mat4& m = palette[bone];
            outP += w * (Vec3(m[0]) * p.x + Vec3(m[1]) * p.y + Vec3(m[2]) * p.z + Vec3(m[3]));
            if (withNormals) {
                const Vec3& nv = mesh.normals[v];
                outN += w * (Vec3(m[0]) * nv.x + Vec3(m[1]) * nv.y + Vec3(m[2]) * nv.z);
            }
        }
        positions[v] = outP;
        if (withNormals) {
            // Blending shortens normals: two perpendicular unit normals at weight 0.5 each sum to
            // length 0.707. A zero sum keeps the mesh's own normal, avoiding a division by zero.
            const float len = glm::length(outN);
            (*normals)[v] = len > 0 ? outN / len : mesh.normals[v];
        }
    }
}

} // namespace engine

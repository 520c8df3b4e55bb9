#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class SceneObject;
class Mesh;

// The bones of a skinned model: scene objects in a hierarchy, in the order of the mesh's bind
// poses. Computes the skinning palette (bone world matrix × inverse bind pose, expressed relative
// to the renderer's space) and skins positions and normals on the CPU.
class Skeleton {
public:
    Skeleton() = default;
    explicit Skeleton(std::vector<Ref<SceneObject>> bones) : bones_(std::move(bones)) {}
    // Every object of the tree, depth first, the root first.
    static Skeleton FromHierarchy(SceneObject& root);

    size_t BoneCount() const { return bones_.size(); }
    SceneObject* Bone(size_t index) const;
    // Index of the first bone with the name, or -1.
    int IndexOf(std::string_view name) const;

    // palette[i] = worldToSpace × bone[i].LocalToWorld() × bindPoses[i]. A missing bone gives
    // the identity. palette is resized to the bind pose count.
    void ComputePalette(const std::vector<Mat4>& bindPoses, const Mat4& worldToSpace, std::vector<Mat4>& palette) const;

    // Linear blend skinning with up to four weights a vertex. normals may be null.
    static void Skin(const Mesh& mesh, const std::vector<Mat4>& palette, std::vector<Vec3>& positions,
                     std::vector<Vec3>* normals);

private:
    std::vector<Ref<SceneObject>> bones_;
};

} // namespace engine

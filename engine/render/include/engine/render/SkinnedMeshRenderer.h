#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/geometry/Mesh.h"
#include "engine/render/BaseRenderer.h"

namespace engine {

// Draws sharedMesh deformed by its bones: each vertex is moved by up to four bones, bone i
// contributing boneWorld[i] x bindPoses[i] by its weight (linear blend skinning, on the CPU).
// bones[i] matches bindPoses[i] of the mesh. The result is in this object's local space, so
// the renderer's own transform still applies; rootBone only documents the rig's root (bounds
// follow the deformed vertices). Animation moves the bone objects; nothing else is needed.
class SkinnedMeshRenderer final : public BaseRenderer {
public:
    static constexpr std::string_view RegisteredName = "SkinnedMeshRenderer";
    SkinnedMeshRenderer() : BaseRenderer(kPrepares) {}

    AssetRef<Mesh> sharedMesh;
    std::vector<Ref<SceneObject>> bones;
    Ref<SceneObject> rootBone;

    // Writes the current deformed mesh (positions, normals, the other streams copied) into out.
    // A missing bone leaves its vertices where the bind pose has them; a mesh without bone weights
    // is copied as it is.
    void BakeMesh(Mesh& out) const;
    // Skins now when the bones moved since the last call; returns the result (null without mesh).
    Mesh* Update();
    Bounds WorldBounds() const override;
    void Prepare() override { Update(); }
    void CollectDraws(DrawCollector& draws) override;

    void Fields(FieldVisitor& f) override {
        f("sharedMesh", sharedMesh);
        f("bones", bones);
        f("rootBone", rootBone);
        f("materials", materials);
    }

private:
    std::shared_ptr<Mesh> skinned_;
    std::vector<uint64_t> boneVersions_;
    uint64_t ownVersion_ = 0;
    const Mesh* source_ = nullptr;
    uint64_t sourceVersion_ = 0;
};

} // namespace engine

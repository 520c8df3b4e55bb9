// The slice rig for the engine's own renderer, body, collider and animator components.
//
// SEAM: the render (MeshFilter, MeshRenderer, SkinnedMeshRenderer), physics (Rigidbody,
// BoxCollider) and animation (Animator) modules are built on other branches. Each part below is
// compiled when its module's headers are present, and falls back to doing nothing without them:
// without the render module no mesh is found, so a slice answers sliced = false with the warning
// "the object draws no mesh"; without physics the pieces get no body; without animation no
// animator comes along.
#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/slicing/SliceRig.h"

#if __has_include("engine/render/SkinnedMeshRenderer.h") && __has_include("engine/render/MeshRenderer.h") && \
    __has_include("engine/render/MeshFilter.h")
#define BW_SLICE_RENDER 1
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#endif
#if __has_include("engine/physics/Rigidbody.h") && __has_include("engine/physics/BoxCollider.h")
#define BW_SLICE_PHYSICS 1
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#endif
#if __has_include("engine/animation/Animator.h")
#define BW_SLICE_ANIMATION 1
#include "engine/animation/Animator.h"
#endif

namespace engine {
namespace {

#ifdef BW_SLICE_RENDER
// One material per submesh of the piece: the renderer's (its last one repeated for submeshes past
// the end, as the renderer draws them), then the cap's.
void GiveMaterials(BaseRenderer& r, size_t originalSubmeshes, const std::string& capMaterial) {
    if (r.materials.size() > originalSubmeshes) r.materials.resize(originalSubmeshes);
    while (r.materials.size() < originalSubmeshes)
        r.materials.push_back(r.materials.empty() ? AssetRef<Material>() : r.materials.back());
    r.materials.push_back(AssetRef<Material>(capMaterial));
}
#endif

class EngineSliceRig final : public SliceRig {
public:
    void CollectMeshes([[maybe_unused]] SceneObject& root, [[maybe_unused]] std::vector<SliceMeshPart>& out) override {
#ifdef BW_SLICE_RENDER
        for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>()) {
            if (!r->IsActiveAndEnabled()) continue;
            MeshFilter* f = r->Filter();
            std::shared_ptr<Mesh> mesh = f ? f->SharedMesh() : nullptr;
            if (!mesh) continue;
            SliceMeshPart part;
            part.renderer = r;
            part.mesh = std::move(mesh);
            part.meshToWorld = r->Owner().LocalToWorld();
            out.push_back(std::move(part));
        }
        for (SkinnedMeshRenderer* r : root.GetComponentsInChildren<SkinnedMeshRenderer>()) {
            if (!r->IsActiveAndEnabled()) continue;
            std::shared_ptr<Mesh> mesh = r->sharedMesh.Shared();
            if (!mesh) continue;
            SliceMeshPart part;
            part.renderer = r;
            part.meshToWorld = r->Owner().LocalToWorld();
            if (mesh->IsSkinned()) {
                // The renderer's own skinning: its world-to-local x bone world x bind pose.
                const Mat4 toLocal = r->Owner().WorldToLocal();
                part.boneMatrices.assign(mesh->bindPoses.size(), Mat4(1.0f));
                for (size_t i = 0; i < part.boneMatrices.size(); ++i) {
                    const SceneObject* bone = i < r->bones.size() ? r->bones[i].Get() : nullptr;
                    if (bone) part.boneMatrices[i] = toLocal * bone->LocalToWorld() * mesh->bindPoses[i];
                }
            }
            part.mesh = std::move(mesh);
            out.push_back(std::move(part));
        }
#endif
    }

    bool KeepOnPiece([[maybe_unused]] const Component& c) override {
#ifdef BW_SLICE_RENDER
        if (dynamic_cast<const MeshFilter*>(&c) || dynamic_cast<const MeshRenderer*>(&c) ||
            dynamic_cast<const SkinnedMeshRenderer*>(&c))
            return true;
#endif
#ifdef BW_SLICE_ANIMATION
        if (dynamic_cast<const Animator*>(&c)) return true;
#endif
        return false;
    }

    void SetPieceMesh(Component& copy, std::shared_ptr<Mesh> mesh, [[maybe_unused]] const std::string& capMaterial) override {
        if (!mesh) {
            copy.SetEnabled(false); // nothing of this renderer lies on the piece
            return;
        }
#ifdef BW_SLICE_RENDER
        const size_t original = mesh->submeshes.empty() ? 0 : mesh->submeshes.size() - 1;
        if (auto* r = dynamic_cast<MeshRenderer*>(&copy)) {
            if (MeshFilter* f = r->Filter()) f->SetMesh(mesh);
            GiveMaterials(*r, original, capMaterial);
        } else if (auto* s = dynamic_cast<SkinnedMeshRenderer*>(&copy)) {
            s->sharedMesh = AssetRef<Mesh>(mesh);
            GiveMaterials(*s, original, capMaterial);
        }
#endif
    }

    void Hide(Component& renderer) override { renderer.SetEnabled(false); }

    void CopyAnimation([[maybe_unused]] SceneObject& original, [[maybe_unused]] SceneObject& piece) override {
#ifdef BW_SLICE_ANIMATION
        Animator* from = original.GetComponent<Animator>();
        Animator* to = piece.GetComponent<Animator>();
        if (!from || !to) return;
        for (int layer = 0; layer < from->LayerCount(); ++layer) {
            const AnimatorStateInfo info = from->GetCurrentAnimatorStateInfo(layer);
            if (info.valid) to->Play(info.shortNameHash, layer, info.normalizedTime);
        }
#endif
    }

    void AddBody([[maybe_unused]] SceneObject& piece, [[maybe_unused]] const Bounds& bounds,
                 [[maybe_unused]] float mass) override {
#ifdef BW_SLICE_PHYSICS
        auto& body = piece.AddComponent<Rigidbody>();
        body.mass = mass;
        auto& box = piece.AddComponent<BoxCollider>();
        box.center = bounds.center;
        box.size = glm::max(bounds.Size(), Vec3(0.01f));
#endif
    }
};

} // namespace

std::unique_ptr<SliceRig> MakeEngineSliceRig() { return std::make_unique<EngineSliceRig>(); }

} // namespace engine

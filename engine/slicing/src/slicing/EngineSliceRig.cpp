// The slice rig for the engine's own renderer, body, collider and animator components.
#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/slicing/SliceRig.h"

namespace engine {
namespace {

// One material per submesh of the piece: the renderer's (its last one repeated for submeshes past
// the end, as the renderer draws them), then the cap's.
void GiveMaterials(BaseRenderer& r, size_t originalSubmeshes, const std::string& capMaterial) {
    // The cap's material has to land at index originalSubmeshes, hence trimming and padding first.
    // With two submeshes, A, B, C becomes A, B, cap; with three, a lone A becomes A, A, A, cap.
    if (r.materials.size() > originalSubmeshes) r.materials.resize(originalSubmeshes);
    while (r.materials.size() < originalSubmeshes)
        r.materials.push_back(r.materials.empty() ? AssetRef<Material>() : r.materials.back());
    r.materials.push_back(AssetRef<Material>(capMaterial));
}

// Keeps no state of its own: each call works on the objects and components handed to it, telling
// the renderer kinds apart by dynamic_cast.
class EngineSliceRig final : public SliceRig {
public:
    // Appends to out without clearing it, static renderers first, then skinned ones. Disabled
    // renderers and those without a mesh contribute nothing.
    void CollectMeshes(SceneObject& root, std::vector<SliceMeshPart>& out) override {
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
            // An unskinned mesh on a skinned renderer leaves boneMatrices empty and so counts as
            // static.
            if (mesh->IsSkinned()) {
                // The renderer's own skinning: its world-to-local x bone world x bind pose.
                const Mat4 toLocal = r->Owner().WorldToLocal();
                // Identity is the fallback: a bone that is missing from the list or unset leaves
                // its vertices where the mesh has them.
                part.boneMatrices.assign(mesh->bindPoses.size(), Mat4(1.0f));
                for (size_t i = 0; i < part.boneMatrices.size(); ++i) {
                    const SceneObject* bone = i < r->bones.size() ? r->bones[i].Get() : nullptr;
                    // Applied right to left. With a bind pose shifting x by -1, a bone at x = 3
                    // and the renderer at x = 2, a vertex at 1 goes to 0, then 3, then 1.
                    if (bone) part.boneMatrices[i] = toLocal * bone->LocalToWorld() * mesh->bindPoses[i];
                }
            }
            // Moved last because the bind poses are read through mesh above.
            part.mesh = std::move(mesh);
            out.push_back(std::move(part));
        }
    }

    // MeshFilter has to stay because SetPieceMesh hands the mesh over through it, and Animator
    // because CopyAnimation looks for one on the piece. Bodies and colliders get false; AddBody
    // supplies new ones.
    bool KeepOnPiece(const Component& c) override {
        if (dynamic_cast<const MeshFilter*>(&c) || dynamic_cast<const MeshRenderer*>(&c) ||
            dynamic_cast<const SkinnedMeshRenderer*>(&c))
            return true;
        if (dynamic_cast<const Animator*>(&c)) return true;
        return false;
    }

    void SetPieceMesh(Component& copy, std::shared_ptr<Mesh> mesh, const std::string& capMaterial) override {
        if (!mesh) {
            copy.SetEnabled(false); // nothing of this renderer lies on the piece
            return;
        }
        // The last submesh is taken to be the cap, so the original's count is one less; a mesh
        // without submeshes counts as zero.
        const size_t original = mesh->submeshes.empty() ? 0 : mesh->submeshes.size() - 1;
        if (auto* r = dynamic_cast<MeshRenderer*>(&copy)) {
            if (MeshFilter* f = r->Filter()) f->SetMesh(mesh);
            GiveMaterials(*r, original, capMaterial);
        } else if (auto* s = dynamic_cast<SkinnedMeshRenderer*>(&copy)) {
            s->sharedMesh = AssetRef<Mesh>(mesh);
            GiveMaterials(*s, original, capMaterial);
        }
    }

    void Hide(Component& renderer) override { renderer.SetEnabled(false); }

    // Does nothing unless both objects have an Animator. Layers whose state info is not valid are
    // skipped, leaving the piece's own state there.
    void CopyAnimation(SceneObject& original, SceneObject& piece) override {
        Animator* from = original.GetComponent<Animator>();
        Animator* to = piece.GetComponent<Animator>();
        if (!from || !to) return;
        for (int layer = 0; layer < from->LayerCount(); ++layer) {
            const AnimatorStateInfo info = from->GetCurrentAnimatorStateInfo(layer);
            if (info.valid) to->Play(info.shortNameHash, layer, info.normalizedTime);
        }
    }

    void AddBody(SceneObject& piece, const Bounds& bounds, float mass) override {
        auto& body = piece.AddComponent<Rigidbody>();
        body.mass = mass;
        auto& box = piece.AddComponent<BoxCollider>();
        box.center = bounds.center;
        // Keeps a flat piece from getting a box with no thickness: bounds of (2, 0, 1) give a size
        // of (2, 0.01, 1).
        box.size = glm::max(bounds.Size(), Vec3(0.01f));
    }
};

} // namespace

std::unique_ptr<SliceRig> MakeEngineSliceRig() { return std::make_unique<EngineSliceRig>(); }

} // namespace engine

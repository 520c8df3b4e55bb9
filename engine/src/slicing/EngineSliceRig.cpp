// The slice rig for the engine's own renderer, body, collider and animator components.
//
// SEAM: MeshFilter/MeshRenderer/SkinnedMeshRenderer (render), Rigidbody/BoxCollider (physics) and
// Animator (animation) are not part of the engine yet. Until they are, this rig finds no mesh, so
// Sliceable::Slice answers sliced = false with the warning "the object draws no mesh". Each
// function below says what it does once those components exist.
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/slicing/SliceRig.h"

namespace engine {
namespace {

class EngineSliceRig final : public SliceRig {
public:
    // SEAM(render): every active MeshRenderer with its MeshFilter's shared mesh, and every
    // SkinnedMeshRenderer with its sharedMesh and skin matrices
    // inverse(renderer world) x bones[i] world x bindPoses[i].
    void CollectMeshes(SceneObject&, std::vector<SliceMeshPart>&) override {}

    // SEAM(render, animation): MeshFilter, MeshRenderer, SkinnedMeshRenderer and Animator are kept;
    // bone objects carry no component of their own and come with the tree.
    bool KeepOnPiece(const Component&) override { return false; }

    // SEAM(render): MeshFilter::SetMesh or SkinnedMeshRenderer::sharedMesh, plus capMaterial
    // appended to the renderer's materials; a null mesh disables the copy.
    void SetPieceMesh(Component&, std::shared_ptr<Mesh>, const std::string&) override {}

    // SEAM(render): BaseRenderer::SetEnabled(false).
    void Hide(Component& renderer) override { renderer.SetEnabled(false); }

    // SEAM(animation): the piece's Animator plays the original's current state at its time.
    void CopyAnimation(SceneObject&, SceneObject&) override {}

    // SEAM(physics): Rigidbody with the mass, BoxCollider with the bounds' centre and size.
    void AddBody(SceneObject&, const Bounds&, float) override {}
};

} // namespace

std::unique_ptr<SliceRig> MakeEngineSliceRig() { return std::make_unique<EngineSliceRig>(); }

} // namespace engine

#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/geometry/Bounds.h"
#include "engine/geometry/Mesh.h"

namespace engine {

class Component;
class SceneObject;

// One mesh of a sliceable object as the slicer sees it.
struct SliceMeshPart {
    Component* renderer = nullptr; // the component that draws it, on the object or a descendant
    std::shared_ptr<Mesh> mesh;    // shared: never modified
    Mat4 meshToWorld{1.0f};        // the renderer object's local-to-world matrix
    // Skinned meshes: skin matrices of the current pose in the renderer's space (its world-to-
    // local x bone world x bind pose, one per bind pose). Empty for a static mesh.
    std::vector<Mat4> boneMatrices;
};

// What a Sliceable needs from the renderer, body, collider and animator components: where the
// meshes are, which components the pieces keep, and how a piece gets its mesh and its body.
// The engine's own rig (MakeEngineSliceRig) knows the engine's components; a game or a test may
// give a Sliceable another rig.
class SliceRig {
public:
    virtual ~SliceRig() = default;
    // Every mesh drawn by the object or its descendants (active ones).
    virtual void CollectMeshes(SceneObject& root, std::vector<SliceMeshPart>& out) = 0;
    // Whether a copy of this component of the original stays on the pieces (renderers, the
    // animator, whatever the skeleton needs). Everything else is left out of the pieces.
    virtual bool KeepOnPiece(const Component& component) = 0;
    // Gives the piece's copy of a renderer its mesh: the original's submeshes, then the cap,
    // drawn with capMaterial. A null mesh: nothing of that renderer lies on this piece.
    virtual void SetPieceMesh(Component& rendererCopy, std::shared_ptr<Mesh> mesh, const std::string& capMaterial) = 0;
    // Hides a renderer of the original (the original object itself stays active).
    virtual void Hide(Component& renderer) = 0;
    // Carries the original's animation on to the piece (same state and time), when it has one.
    virtual void CopyAnimation(SceneObject& /*original*/, SceneObject& /*piece*/) {}
    // Adds a rigid body and a collider that fits localBounds (in the piece's own space).
    virtual void AddBody(SceneObject& piece, const Bounds& localBounds, float mass) = 0;
};

// The rig for the engine's MeshFilter + MeshRenderer, SkinnedMeshRenderer, Rigidbody, BoxCollider
// and Animator components.
std::unique_ptr<SliceRig> MakeEngineSliceRig();

} // namespace engine

#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/geometry/Mesh.h"
#include "engine/slicing/SlicePlane.h"

namespace engine {

// The two pieces of a mesh cut by a plane.
struct MeshSliceResult {
    // False when the plane misses the mesh (everything on one side) or the input is unusable.
    bool sliced = false;
    // Pieces on the negative and positive side of the plane. Each keeps the original's submeshes
    // (in order, possibly empty) and adds one last submesh: the cap that closes the cut.
    std::shared_ptr<Mesh> negative;
    std::shared_ptr<Mesh> positive;
    // Closed outlines of the cross-section (a cut through a torus's hole: two; across the
    // torus: an outer outline and a hole, also two) and how many of them are holes.
    int capLoops = 0;
    int capHoles = 0;
    // When nothing was cut: the side the whole mesh lies on (1 positive, -1 negative, 0 neither).
    int wholeSide = 0;
};

// Cuts meshes along a plane. Vertex streams (normals, tangents, colours, all uv channels, bone
// weights) are interpolated along the cut; cut faces are closed by caps triangulated for concave
// outlines and holes. Pure geometry: no scene objects, no engine needed except for the log.
class MeshSlicer {
public:
    struct Options {
        // Name used in warnings ("mesh 'Boss'").
        std::string name;
        // Skinned meshes: bone matrices of the current pose in mesh space (bone world matrix x
        // bind pose, relative to the mesh's own space). The plane is then tested against the posed
        // vertices, the pieces keep bind-pose vertices with interpolated bone weights, so that the
        // same pose puts their cut exactly on the plane.
        const std::vector<Mat4>* boneMatrices = nullptr;
        bool makeCaps = true;
        // Texture coordinates of the caps: metres of the section per unit of uv.
        float capUvScale = 1.0f;
    };

    // plane: in the mesh's own space. A zero normal or an empty mesh (or one failing Mesh::Check)
    // gives sliced = false and one warning; a plane that misses gives sliced = false silently.
    static MeshSliceResult Slice(const Mesh& mesh, const SlicePlane& plane, const Options& options);
    static MeshSliceResult Slice(const Mesh& mesh, const SlicePlane& plane) { return Slice(mesh, plane, Options{}); }
};

} // namespace engine

#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/geometry/BoneWeight.h"
#include "engine/geometry/Bounds.h"
#include "engine/geometry/SubMesh.h"
#include "engine/io/Asset.h"

namespace engine {

// Geometry on the CPU side: vertex streams, submeshes, skinning data and bounds. The renderer
// uploads it and uploads again when Version() changes. Shared meshes (assets) are never modified
// by the game; per-renderer changes go through additional vertex streams or a mesh of its own.
//
// Streams are empty or as long as positions. uv[c] holds texture coordinate channel c with
// uvComponents[c] meaningful components (0 when the channel is unused).
class Mesh : public Asset {
public:
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec4> tangents;
    std::vector<Color> colors;
    std::array<std::vector<Vec4>, 4> uv;
    std::array<int, 4> uvComponents{0, 0, 0, 0};
    std::vector<SubMesh> submeshes;
    std::vector<BoneWeight> boneWeights;
    std::vector<Mat4> bindPoses; // inverse bind matrices, one per bone
    Bounds bounds;

    size_t VertexCount() const { return positions.size(); }
    size_t SubMeshCount() const { return submeshes.size(); }
    bool IsSkinned() const { return !boneWeights.empty(); }
    // Streams agree in length, indices are in range and make whole triangles, bone indices fit
    // the bind poses. The error names the mesh and the fault.
    Status Check() const;
    void RecalculateBounds();
    // Smooth normals from the triangles (area weighted).
    void RecalculateNormals();

    // Bumped by MarkChanged(); the renderer compares it to what it uploaded.
    uint64_t Version() const { return version_; }
    void MarkChanged() { ++version_; }

private:
    uint64_t version_ = 1;
};

} // namespace engine

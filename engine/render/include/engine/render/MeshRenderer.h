#pragma once
#include <memory>
#include <string_view>

#include "engine/geometry/Mesh.h"
#include "engine/render/BaseRenderer.h"

namespace engine {

class MeshFilter;

// Draws the mesh of the object's MeshFilter, submesh i with materials[i] (the last material for
// submeshes past the end).
//
// Additional vertex streams: a mesh of this renderer's own whose non-empty colour and texture
// coordinate streams replace the shared mesh's when this renderer draws, while the shared mesh
// stays as it is for every other renderer. Its streams must have the shared mesh's vertex count;
// a stream of another length is ignored with one error naming both meshes. Changes to it are
// picked up when its Version() changes (call MarkChanged()).
class MeshRenderer final : public BaseRenderer {
public:
    static constexpr std::string_view RegisteredName = "MeshRenderer";
    void SetAdditionalVertexStreams(std::shared_ptr<Mesh> streams) { additionalVertexStreams_ = std::move(streams); }
    const std::shared_ptr<Mesh>& AdditionalVertexStreams() const { return additionalVertexStreams_; }

    MeshFilter* Filter() const;
    Bounds WorldBounds() const override;
    void CollectDraws(DrawCollector& draws) override;

    void Fields(FieldVisitor& f) override { f("materials", materials); }

private:
    std::shared_ptr<Mesh> additionalVertexStreams_;
};

} // namespace engine

#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/geometry/Mesh.h"
#include "engine/io/FieldVisitor.h"

namespace engine {
class MeshFilter;
class MeshRenderer;
} // namespace engine

namespace Bladeway::Runtime::MeshUtility {

// Gives one rendered mesh its own colours per submesh without touching the shared mesh or its
// material: a small mesh of this component's own carries the positions, a vertex colour per vertex
// (the submesh's base colour) and a four-component channel-2 texture coordinate (the submesh's
// specular colour), both converted to linear space, and is handed to the renderer as additional
// vertex streams. The Lit shader reads the vertex colour as the base tint and channel 2 as the
// specular colour. A vertex shared by several submeshes takes the colours of the highest one.
class VertexStreamsRecolorable final : public engine::Component {
public:
    static constexpr std::string_view RegisteredName = "VertexStreamsRecolorable";
    // The colours of one submesh, in gamma (sRGB) space as designers give them.
    struct Colors {
        engine::Color baseColor = engine::Color::White();
        engine::Color specularColor{0.5f, 0.5f, 0.5f, 0.5f};
        void Fields(engine::FieldVisitor& f) {
            f("baseColor", baseColor);
            f("specularColor", specularColor);
        }
    };

    engine::Ref<engine::MeshFilter> filter;
    engine::Ref<engine::MeshRenderer> renderer;
    // One record per submesh; made at creation when empty.
    std::vector<Colors> colors;
    // The distinct vertex indices of each submesh, rebuilt at every creation.
    std::vector<std::vector<int32_t>> subMeshVerticies;

    // For each submesh of m in order, the distinct vertex indices of its triangles: first
    // occurrence order, or ascending when sort is set.
    static std::vector<std::vector<int32_t>> OneVertexArrPerSubmesh(const engine::Mesh& m, bool sort);

    // The record of a submesh, changeable in place (the streams follow at the next recolour call).
    Colors& operator[](int subMesh) { return colors.at(static_cast<size_t>(subMesh)); }
    Colors& Item(int subMesh) { return (*this)[subMesh]; }
    int SubMeshCount() const;

    // Sets the base (or specular) colour of a submesh and rewrites that stream. An index that
    // names no submesh (or no colour record) does nothing.
    void RuntimeRecolorBase(int index, const engine::Color& color);
    void RuntimeRecolorSpecular(int index, const engine::Color& color);

    // The stream mesh this component owns (null before creation or without a filter).
    const std::shared_ptr<engine::Mesh>& VertexStreamsMesh() const { return vertexStreamsMesh; }

    void Created() override;
    void Fields(engine::FieldVisitor& f) override;
    void Validate(engine::ValidationContext& context) override;

private:
    engine::Mesh* SourceMesh() const;
    bool ValidIndex(int index) const;
    std::vector<engine::Color> BuildStream(bool specular) const;

    std::shared_ptr<engine::Mesh> vertexStreamsMesh;
};

} // namespace Bladeway::Runtime::MeshUtility

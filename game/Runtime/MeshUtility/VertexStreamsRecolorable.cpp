/*
 * Builds a mesh of per-vertex colours from per-submesh colour records and hands it to a renderer
 * as extra streams. Creation collects the distinct vertices of each submesh, then paints both
 * colour streams through those lists. A later recolour changes one record and repaints that one
 * stream in whole. Recolour calls do nothing until creation has made the stream mesh, and the
 * source mesh is only read.
 */
#include "Runtime/MeshUtility/VertexStreamsRecolorable.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "engine/io/ValidationContext.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace Bladeway::Runtime::MeshUtility {

// The set filters out repeats while the vector keeps the order: indices 2, 0, 1, 2, 1, 3 give 2,
// 0, 1, 3 unsorted and 0, 1, 2, 3 sorted. A submesh without indices still adds an empty list, so
// list i belongs to submesh i.
std::vector<std::vector<int32_t>> VertexStreamsRecolorable::OneVertexArrPerSubmesh(const engine::Mesh& m, bool sort) {
    std::vector<std::vector<int32_t>> result;
    result.reserve(m.SubMeshCount());
    for (const engine::SubMesh& sub : m.submeshes) {
        std::vector<int32_t> vertices;
        std::unordered_set<uint32_t> seen;
        for (uint32_t index : sub.indices)
            if (seen.insert(index).second) vertices.push_back(static_cast<int32_t>(index));
        if (sort) std::sort(vertices.begin(), vertices.end());
        result.push_back(std::move(vertices));
    }
    return result;
}

engine::Mesh* VertexStreamsRecolorable::SourceMesh() const {
    engine::MeshFilter* f = filter.Get();
    return f ? f->GetMesh() : nullptr;
}

int VertexStreamsRecolorable::SubMeshCount() const {
    engine::Mesh* mesh = SourceMesh();
    return mesh ? static_cast<int>(mesh->SubMeshCount()) : 0;
}

void VertexStreamsRecolorable::Created() {
    engine::Mesh* mesh = SourceMesh();
    if (!mesh) return;
    // Records that are already there stay as they are, even when their count differs from the
    // submesh count.
    if (colors.empty()) colors.assign(mesh->SubMeshCount(), Colors{});
    // Must come before the BuildStream calls, which paint through these lists.
    subMeshVerticies = OneVertexArrPerSubmesh(*mesh, false);

    vertexStreamsMesh = std::make_shared<engine::Mesh>();
    vertexStreamsMesh->positions = mesh->positions;
    vertexStreamsMesh->colors = BuildStream(false);
    const std::vector<engine::Color> specular = BuildStream(true);
    // std::transform writes into existing elements, so the channel needs its full size first.
    vertexStreamsMesh->uv[2].assign(specular.size(), engine::Vec4(0));
    std::transform(specular.begin(), specular.end(), vertexStreamsMesh->uv[2].begin(),
                   [](const engine::Color& c) { return c.ToVec4(); });
    vertexStreamsMesh->uvComponents[2] = 4;
    vertexStreamsMesh->RecalculateBounds();
    vertexStreamsMesh->MarkChanged();
    if (engine::MeshRenderer* r = renderer.Get()) r->SetAdditionalVertexStreams(vertexStreamsMesh);
}

// A fresh array of zeros, then every submesh in order writes its colour (linear) to its vertices,
// so a vertex shared by submeshes ends with the highest one's colour.
std::vector<engine::Color> VertexStreamsRecolorable::BuildStream(bool specular) const {
    const engine::Mesh* mesh = SourceMesh();
    const size_t vertexCount = mesh ? mesh->VertexCount() : 0;
    std::vector<engine::Color> stream(vertexCount, engine::Color::Clear());
    // Lists and records are paired up to the shorter count: with 3 submeshes and 2 records,
    // vertices used by the third submesh alone keep the clear colour.
    const size_t submeshes = std::min(subMeshVerticies.size(), colors.size());
    for (size_t i = 0; i < submeshes; ++i) {
        const engine::Color linear = engine::ToLinear(specular ? colors[i].specularColor : colors[i].baseColor);
        for (int32_t v : subMeshVerticies[i])
            if (v >= 0 && static_cast<size_t>(v) < vertexCount) stream[static_cast<size_t>(v)] = linear;
    }
    return stream;
}

bool VertexStreamsRecolorable::ValidIndex(int index) const {
    return index >= 0 && static_cast<size_t>(index) < colors.size() &&
           static_cast<size_t>(index) < subMeshVerticies.size();
}

void VertexStreamsRecolorable::RuntimeRecolorBase(int index, const engine::Color& color) {
    if (!filter || !renderer || !vertexStreamsMesh || !ValidIndex(index)) return;
    colors[static_cast<size_t>(index)].baseColor = color;
    // Painting just the changed submesh would overwrite vertices it shares with a higher one, so
    // the whole stream is built again.
    vertexStreamsMesh->colors = BuildStream(false);
    vertexStreamsMesh->MarkChanged();
}

void VertexStreamsRecolorable::RuntimeRecolorSpecular(int index, const engine::Color& color) {
    if (!filter || !renderer || !vertexStreamsMesh || !ValidIndex(index)) return;
    colors[static_cast<size_t>(index)].specularColor = color;
    const std::vector<engine::Color> specular = BuildStream(true);
    auto& channel = vertexStreamsMesh->uv[2];
    channel.resize(specular.size());
    for (size_t v = 0; v < specular.size(); ++v) channel[v] = specular[v].ToVec4();
    vertexStreamsMesh->MarkChanged();
}

void VertexStreamsRecolorable::Fields(engine::FieldVisitor& f) {
    f("filter", filter);
    f("renderer", renderer);
    f("colors", colors);
    f("subMeshVerticies", subMeshVerticies);
}

void VertexStreamsRecolorable::Validate(engine::ValidationContext& context) {
    if (!filter) return;
    if (!renderer) context.Error("renderer", "must be set when filter is set");
    const int submeshes = SubMeshCount();
    // An empty list passes because Created fills it, and surplus records pass because BuildStream
    // ignores them.
    if (!colors.empty() && static_cast<int>(colors.size()) < submeshes)
        context.Error("colors", "holds " + std::to_string(colors.size()) + " record(s) for " +
                                    std::to_string(submeshes) +
                                    " submesh(es); the submeshes past the end keep no colour");
}

} // namespace Bladeway::Runtime::MeshUtility

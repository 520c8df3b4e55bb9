/*
 * Gathers screen quads and triangles into one vertex and one index list, with commands that each
 * cover a run of indices sharing a texture. Geometry goes in first, then Append records it. Only
 * neighbours with the same texture merge, so the drawing order is kept.
 */
#include "engine/render/ScreenDrawList.h"

namespace engine {

void ScreenDrawList::Append(const Texture* texture, uint32_t indexCount) {
    if (!commands_.empty() && commands_.back().texture == texture) {
        commands_.back().indexCount += indexCount;
        return;
    }
    // The indices are already in the list, so the run starts indexCount before its end: 18
    // indices, 6 of them new, give a start of 12.
    commands_.push_back({texture, static_cast<uint32_t>(indices_.size()) - indexCount, indexCount});
}

void ScreenDrawList::AddQuad(const Vec2& mn, const Vec2& mx, const Color& color, const Texture* texture,
                             const Vec4& uv) {
    const uint32_t b = static_cast<uint32_t>(vertices_.size());
    vertices_.push_back({{mn.x, mn.y}, {uv.x, uv.y}, color});
    vertices_.push_back({{mn.x, mx.y}, {uv.x, uv.w}, color});
    vertices_.push_back({{mx.x, mx.y}, {uv.z, uv.w}, color});
    vertices_.push_back({{mx.x, mn.y}, {uv.z, uv.y}, color});
    indices_.insert(indices_.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    Append(texture, 6);
}

void ScreenDrawList::AddTriangles(const std::vector<ScreenVertex>& vertices, const std::vector<uint32_t>& indices,
                                  const Texture* texture) {
    const uint32_t b = static_cast<uint32_t>(vertices_.size());
    const uint32_t n = static_cast<uint32_t>(vertices.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    uint32_t added = 0;
    // An incomplete last triangle is left out. Indices count from the caller's first vertex, so b
    // shifts them.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (indices[i] >= n || indices[i + 1] >= n || indices[i + 2] >= n) continue; // never out of bounds
        indices_.insert(indices_.end(), {b + indices[i], b + indices[i + 1], b + indices[i + 2]});
        added += 3;
    }
    if (added) Append(texture, added);
}

void ScreenDrawList::Clear() {
    vertices_.clear();
    indices_.clear();
    commands_.clear();
}

} // namespace engine

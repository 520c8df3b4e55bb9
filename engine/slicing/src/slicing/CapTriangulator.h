#pragma once
// Triangulation of the cross-section of a cut: closed outlines in the plane, nested outlines
// alternating between solid and hole (odd winding), concave outlines allowed.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine::slicing {

struct CapTriangulation {
    // A point the triangulator made where outlines cross: a blend of up to four input points.
    struct Extra {
        Vec2 position;
        std::array<uint32_t, 4> from{0, 0, 0, 0};
        std::array<float, 4> weight{0, 0, 0, 0};
    };
    // Triples of point indices: below points.size() an input point, above an extra one.
    std::vector<uint32_t> indices;
    std::vector<Extra> extras;
    bool ok = true;
};

// points: every outline's points, outline after outline; loops: [first, end) of each outline.
CapTriangulation TriangulateCap(const std::vector<Vec2>& points, const std::vector<std::array<uint32_t, 2>>& loops);

// True when p lies inside the closed outline (even-odd rule).
bool InsideOutline(const Vec2& p, const Vec2* outline, size_t count);

} // namespace engine::slicing

/*
 * Validates a mesh's streams and derives its bounds and normals from the positions and triangles.
 * Check() changes nothing and stops at the first fault. The two recalculations overwrite their
 * results without raising the version, so MarkChanged() is a separate step for the caller.
 */
#include "engine/geometry/Mesh.h"

namespace engine {

Status Mesh::Check() const {
    const size_t n = positions.size();
    const std::string who = "mesh '" + (Name().empty() ? std::string("(unnamed)") : Name()) + "'";
    auto stream = [&](const char* label, size_t size) -> Status {
        // An empty stream means the attribute is absent and passes.
        if (size != 0 && size != n)
            return Error{who + ": " + label + " has " + std::to_string(size) + " entries for " + std::to_string(n) +
                         " vertices"};
        return {};
    };
    if (Status s = stream("normals", normals.size()); !s) return s;
    if (Status s = stream("tangents", tangents.size()); !s) return s;
    if (Status s = stream("colors", colors.size()); !s) return s;
    for (int c = 0; c < 4; ++c) {
        const std::string label = "uv" + std::to_string(c);
        if (Status s = stream(label.c_str(), uv[c].size()); !s) return s;
        if (uvComponents[c] < 0 || uvComponents[c] > 4)
            return Error{who + ": " + label + " has a component count outside 0..4"};
    }
    if (Status s = stream("boneWeights", boneWeights.size()); !s) return s;
    for (size_t m = 0; m < submeshes.size(); ++m) {
        const auto& idx = submeshes[m].indices;
        if (idx.size() % 3 != 0)
            return Error{who + ": submesh " + std::to_string(m) + " has " + std::to_string(idx.size()) +
                         " indices, not a whole number of triangles"};
        for (uint32_t i : idx)
            if (i >= n)
                return Error{who + ": submesh " + std::to_string(m) + " uses vertex " + std::to_string(i) + " of " +
                             std::to_string(n)};
    }
    for (const auto& bw : boneWeights)
        for (int k = 0; k < 4; ++k)
            if (bw.weight[k] > 0 && bw.index[k] >= bindPoses.size())
                return Error{who + ": a vertex uses bone " + std::to_string(bw.index[k]) + " of " +
                             std::to_string(bindPoses.size())};
    return {};
}

void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        bounds = {};
        return;
    }
    // Starting from a real vertex keeps the origin out: x values from 2 to 6 give centre 4 and
    // half size 2.
    Vec3 mn = positions[0], mx = positions[0];
    for (const Vec3& p : positions) {
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
    bounds = Bounds::FromMinMax(mn, mx);
}

void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), Vec3(0));
    for (const auto& sm : submeshes) {
        for (size_t t = 0; t + 2 < sm.indices.size(); t += 3) {
            const uint32_t a = sm.indices[t], b = sm.indices[t + 1], c = sm.indices[t + 2];
            // Bad indices are skipped here, so this also runs on a mesh that Check() would reject.
            if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
            // The cross product's length is twice the triangle's area, so summing it unnormalised
            // gives larger triangles more influence.
            const Vec3 nrm = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
            normals[a] += nrm;
            normals[b] += nrm;
            normals[c] += nrm;
        }
    }
    for (auto& nrm : normals) {
        const float len = glm::length(nrm);
        // Vertices with no triangles, or whose sums cancel out, get straight up instead of a
        // division by nearly zero.
        nrm = len > 1e-12f ? nrm / len : Vec3(0, 1, 0);
    }
}

} // namespace engine

#pragma once
// Small closed meshes for the slicing tests and benchmark, and checks on the pieces.
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

#include "engine/geometry/Mesh.h"

namespace slicetest {

using engine::BoneWeight;
using engine::Mat4;
using engine::Mesh;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

// Makes every triangle face away from `inside(p)` (the outward direction at p).
template <class Outward> void Orient(Mesh& m, Outward outward) {
    for (auto& sm : m.submeshes)
        for (size_t t = 0; t + 2 < sm.indices.size(); t += 3) {
            const Vec3 a = m.positions[sm.indices[t]], b = m.positions[sm.indices[t + 1]],
                       c = m.positions[sm.indices[t + 2]];
            if (glm::dot(glm::cross(b - a, c - a), outward((a + b + c) / 3.0f)) < 0)
                std::swap(sm.indices[t + 1], sm.indices[t + 2]);
        }
}

// A box with 4 vertices per face (hard edges, seams everywhere), normals, uvs and colours that
// run from black at the bottom to white at the top.
inline std::shared_ptr<Mesh> Box(Vec3 half = Vec3(1)) {
    auto m = std::make_shared<Mesh>();
    m->submeshes.resize(1);
    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a)
        for (float s : {-1.0f, 1.0f}) {
            const Vec3 n = axes[a] * s;
            const Vec3 u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
            const auto base = static_cast<uint32_t>(m->positions.size());
            const Vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (const Vec2& c : corners) {
                const Vec3 p = (n + u * c.x + v * c.y) * half;
                m->positions.push_back(p);
                m->normals.push_back(n);
                m->uv[0].push_back(Vec4((c + 1.0f) * 0.5f, 0, 0));
                const float g = p.y / half.y * 0.5f + 0.5f;
                m->colors.push_back(engine::Color(g, g, g, 1));
            }
            for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m->submeshes[0].indices.push_back(base + i);
        }
    m->uvComponents[0] = 2;
    Orient(*m, [](const Vec3& p) { return p; });
    m->RecalculateBounds();
    return m;
}

// A torus around the y axis: major radius R, tube radius r.
// A bar from x = 0 to 2 whose weight moves from bone 0 to bone 1 along it (identity bind poses).
inline std::shared_ptr<Mesh> SkinnedBar() {
    auto bar = Box(Vec3(1, 0.5f, 0.5f));
    for (auto& p : bar->positions) p.x += 1.0f;
    bar->bindPoses = {Mat4(1.0f), Mat4(1.0f)};
    for (const auto& p : bar->positions) {
        BoneWeight w;
        w.index = {0, 1, 0, 0};
        w.weight = {1.0f - p.x / 2.0f, p.x / 2.0f, 0, 0};
        bar->boneWeights.push_back(w);
    }
    return bar;
}

inline std::shared_ptr<Mesh> Torus(float R, float r, int rings, int sides) {
    auto m = std::make_shared<Mesh>();
    m->submeshes.resize(1);
    constexpr float kTau = 6.28318530718f;
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < sides; ++j) {
            const float th = kTau * static_cast<float>(i) / static_cast<float>(rings);
            const float ph = kTau * static_cast<float>(j) / static_cast<float>(sides);
            m->positions.emplace_back((R + r * std::cos(ph)) * std::cos(th), r * std::sin(ph),
                                      (R + r * std::cos(ph)) * std::sin(th));
            m->normals.emplace_back(std::cos(ph) * std::cos(th), std::sin(ph), std::cos(ph) * std::sin(th));
        }
    auto at = [&](int i, int j) { return static_cast<uint32_t>((i % rings) * sides + (j % sides)); };
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < sides; ++j)
            for (uint32_t v : {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1), at(i, j + 1)})
                m->submeshes[0].indices.push_back(v);
    Orient(*m, [R](const Vec3& p) {
        const Vec3 ring = glm::normalize(Vec3(p.x, 0, p.z)) * R;
        return p - ring;
    });
    m->RecalculateBounds();
    return m;
}

inline double SignedVolume(const Mesh& m) {
    double v = 0;
    for (const auto& sm : m.submeshes)
        for (size_t t = 0; t + 2 < sm.indices.size(); t += 3) {
            const Vec3 a = m.positions[sm.indices[t]], b = m.positions[sm.indices[t + 1]],
                       c = m.positions[sm.indices[t + 2]];
            v += glm::dot(a, glm::cross(b, c)) / 6.0;
        }
    return v;
}

inline double Area(const Mesh& m, size_t submesh) {
    double area = 0;
    const auto& idx = m.submeshes[submesh].indices;
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        const Vec3 a = m.positions[idx[t]], b = m.positions[idx[t + 1]], c = m.positions[idx[t + 2]];
        area += glm::length(glm::cross(b - a, c - a)) / 2.0;
    }
    return area;
}

// Closed and consistently oriented: after welding equal positions, every edge is used once in each
// direction. Edges cut into pieces along a T-junction (a cap edge against two surface edges) are
// still matched, since the cut points are shared.
inline bool IsClosed(const Mesh& m) {
    using Key = std::tuple<long, long, long>;
    std::map<Key, int> ids;
    auto id = [&](const Vec3& p) {
        const Key k{std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4)};
        return ids.try_emplace(k, static_cast<int>(ids.size())).first->second;
    };
    std::map<std::pair<int, int>, int> edges;
    for (const auto& sm : m.submeshes)
        for (size_t t = 0; t + 2 < sm.indices.size(); t += 3)
            for (int k = 0; k < 3; ++k) {
                const int a = id(m.positions[sm.indices[t + k]]);
                const int b = id(m.positions[sm.indices[t + (k + 1) % 3]]);
                if (a != b) ++edges[{a, b}];
            }
    for (const auto& [e, count] : edges) {
        auto back = edges.find({e.second, e.first});
        if (back == edges.end() || back->second != count) return false;
    }
    return true;
}

} // namespace slicetest

/*
 * Collects coloured triangles in memory and turns them into a mesh document. Box and Blade break
 * shapes into Quad and Tri calls, which append vertices through Vertex and indices to one submesh.
 * Positions, colours and bones are parallel arrays, so entry i of each belongs to the same vertex,
 * and all submeshes index into them. ToJson reads the result without changing it and adds skinning
 * data when it is given bone positions.
 */
#pragma once
// Low-poly geometry for the content tools' meshes: boxes and tapered blades with vertex colours and
// single-bone weights, written as NAME.mesh.json.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "Json.h"

namespace content_tools {

struct V3 {
    double x = 0, y = 0, z = 0;
};
struct Rgb {
    double r = 1, g = 1, b = 1;
};

// Mesh vertex colours are linear; designers (and this tool's palette) speak sRGB.
inline double SrgbToLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
// Splits 0xRRGGBB into fractions that are still sRGB: 0xffc860 gives 1, 200/255 and 96/255, about
// 0.784 and 0.376.
inline Rgb Hex(unsigned rgb) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0};
}

class MeshBuilder {
public:
    // The count is fixed here, so a submesh argument must lie between 0 and submeshCount - 1.
    explicit MeshBuilder(int submeshCount = 1) : submeshes_(static_cast<size_t>(submeshCount)) {}

    // An axis-aligned box; triangles clockwise seen from outside.
    void Box(V3 center, V3 size, Rgb color, int bone = -1, int submesh = 0) {
        // Each row holds one face's corners as signs, which are scaled by half the size and added
        // to the centre. A box centred at y 1.47 and 0.26 high has corners at 1.34 and 1.60. The
        // order of corners in a row sets the winding, so keep it when editing.
        static const int face[6][4][3] = {
            {{-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}}, {{1, -1, 1}, {1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}},
            {{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}},     {{-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}},
            {{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}},     {{1, -1, -1}, {1, -1, 1}, {-1, -1, 1}, {-1, -1, -1}}};
        for (const auto& f : face) {
            std::array<V3, 4> q;
            for (int i = 0; i < 4; ++i)
                q[static_cast<size_t>(i)] = {center.x + f[i][0] * size.x / 2, center.y + f[i][1] * size.y / 2,
                                             center.z + f[i][2] * size.z / 2};
            Quad(q, color, bone, submesh);
        }
    }

    // A blade along +Z from z0 to z1: a flat box of the given width (Y) and thickness (X) ending in
    // a pointed tip of tipLength.
    void Blade(double z0, double z1, double width, double thickness, double tipLength, Rgb color, int submesh) {
        // The flat part stops where the tip begins, so tipLength must be shorter than z1 - z0.
        // From 0 to 1 with a tip of 0.2, the box is centred at 0.4 and is 0.8 long.
        const double zs = z1 - tipLength;
        Box({0, 0, (z0 + zs) / 2}, {thickness, width, zs - z0}, color, -1, submesh);
        // The point sits above the centre line by 0.15 of the width; the blade's upper edge is at
        // 0.5.
        const V3 tip{0, width * 0.15, z1};
        const V3 a{-thickness / 2, -width / 2, zs}, b{-thickness / 2, width / 2, zs}, c{thickness / 2, width / 2, zs},
            d{thickness / 2, -width / 2, zs};
        Tri(a, b, tip, color, -1, submesh);
        Tri(b, c, tip, color, -1, submesh);
        Tri(c, d, tip, color, -1, submesh);
        Tri(d, a, tip, color, -1, submesh);
    }

    void Quad(const std::array<V3, 4>& q, Rgb color, int bone, int submesh) {
        // Taken before the vertices are added, so it is the index of the first new one. The quad
        // is split along corners 0 and 2: with base 8 the indices are 8, 9, 10 and 8, 10, 11.
        const uint32_t base = static_cast<uint32_t>(positions_.size());
        for (const V3& p : q) Vertex(p, color, bone);
        auto& s = submeshes_[static_cast<size_t>(submesh)];
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) s.push_back(base + i);
    }
    void Tri(V3 a, V3 b, V3 c, Rgb color, int bone, int submesh) {
        const uint32_t base = static_cast<uint32_t>(positions_.size());
        // Corners are added anew for each triangle, never shared with neighbours, so each face
        // keeps its own colour and bone.
        for (const V3& p : {a, b, c}) Vertex(p, color, bone);
        auto& s = submeshes_[static_cast<size_t>(submesh)];
        for (uint32_t i : {0u, 1u, 2u}) s.push_back(base + i);
    }

    size_t VertexCount() const { return positions_.size(); }

    // bindPoses: one position per bone (bones at rest carry no rotation), inverted into matrices.
    Json ToJson(const std::vector<V3>& boneRestPositions = {}) const {
        Json root = Json::Object();
        Json positions = Json::List(), colors = Json::List(), subs = Json::List();
        for (const V3& p : positions_) positions.Push({p.x, p.y, p.z});
        // Colours stay sRGB until this point, so callers must not convert them first. Alpha is
        // always 1.
        for (const Rgb& c : colors_) colors.Push({SrgbToLinear(c.r), SrgbToLinear(c.g), SrgbToLinear(c.b), 1.0});
        for (const auto& s : submeshes_) {
            Json list = Json::List();
            for (uint32_t i : s) list.Push(static_cast<size_t>(i));
            subs.Push(list);
        }
        root.Set("positions", positions).Set("colors", colors).Set("submeshes", subs);
        // Without rest positions the mesh is static and both skinning members are left out.
        if (!boneRestPositions.empty()) {
            Json weights = Json::List(), poses = Json::List();
            for (int b : bones_) {
                Json w = Json::Object();
                // Each vertex needs an entry to keep the weights in step with the positions, so
                // one added with bone -1 goes fully to bone 0.
                w.Set("index", Json(Json::Array{Json(b < 0 ? 0 : b)})).Set("weight", Json(Json::Array{Json(1.0)}));
                weights.Push(w);
            }
            // With no rotation at rest, the inverse is just the negated position, held in the last
            // four numbers: a bone at (0, 1.95, 0) ends in 0, -1.95, 0, 1.
            for (const V3& p : boneRestPositions) poses.Push({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -p.x, -p.y, -p.z, 1});
            root.Set("boneWeights", weights).Set("bindPoses", poses);
        }
        return root;
    }

private:
    void Vertex(V3 p, Rgb c, int bone) {
        positions_.push_back(p);
        colors_.push_back(c);
        bones_.push_back(bone);
    }
    std::vector<V3> positions_;
    std::vector<Rgb> colors_;
    std::vector<int> bones_;
    std::vector<std::vector<uint32_t>> submeshes_;
};

} // namespace content_tools

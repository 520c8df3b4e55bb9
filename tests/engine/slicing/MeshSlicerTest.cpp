/*
 * Cuts small meshes whose volumes, section areas and outline counts can be worked out by hand and
 * compares them with what MeshSlicer::Slice returns. The plane's normal points towards the
 * positive piece, and a piece carries the submeshes of its source followed by one for the cap.
 * Closedness and volume together do most of the checking: a lost triangle opens the surface, and a
 * misplaced one changes the sum. The tests that look at the log create an engine first and open
 * the capture after it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "SliceMeshes.h"
#include "TestEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/slicing/MeshSlicer.h"

using namespace engine;
using namespace slicetest;

namespace {
constexpr double kPi = 3.14159265358979;
}

TEST(MeshSlicerTest, BoxCutAnywhereGivesTwoClosedPiecesThatShareItsVolume) {
    struct Case {
        const char* name;
        SlicePlane plane;
        // A value of zero or less means that the volume is not known in advance; such a case is
        // held only to the sum of both pieces.
        double negVolume;
    };
    // The box runs from -1 to 1, volume 8. Cut at z = 0.5, the negative piece is 1.5 deep over a 2
    // x 2 face, which gives 6. The normals are deliberately not all of unit length, and the third
    // plane runs straight through existing vertices, where no edge needs splitting.
    const Case cases[] = {
        {"through the middle", {{0, 1, 0}, {0, 0, 0}}, 4.0},
        {"off centre", {{0, 0, 2}, {0, 0, 0.5f}}, 6.0},
        {"through two edges (vertices on the plane)", {{1, -1, 0}, {0, 0, 0}}, 4.0},
        {"slanted", {{1, 1, 0.3f}, {0.1f, 0, 0}}, -1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto box = Box();
        const MeshSliceResult r = MeshSlicer::Slice(*box, c.plane);
        ASSERT_TRUE(r.sliced);
        ASSERT_TRUE(r.negative && r.positive);
        EXPECT_TRUE(r.negative->Check());
        EXPECT_TRUE(r.positive->Check());
        EXPECT_TRUE(IsClosed(*r.negative));
        EXPECT_TRUE(IsClosed(*r.positive));
        const double neg = SignedVolume(*r.negative), pos = SignedVolume(*r.positive);
        // Holds for the slanted cut too, whose share per side is not written down.
        EXPECT_NEAR(neg + pos, 8.0, 1e-4);
        if (c.negVolume > 0) { EXPECT_NEAR(neg, c.negVolume, 1e-4); }
        EXPECT_EQ(r.capLoops, 1);
        EXPECT_EQ(r.capHoles, 0);
        // The original submesh, then the cap.
        ASSERT_EQ(r.negative->SubMeshCount(), 2u);
        EXPECT_GT(r.negative->submeshes[1].indices.size(), 0u);
        // Normalised here so that the tolerance is a true distance; with (0, 0, 2) as it stands
        // the values would be doubled.
        const Vec3 n = glm::normalize(c.plane.normal);
        for (const Vec3& p : r.negative->positions) EXPECT_LE(glm::dot(n, p - c.plane.point), 1e-4f);
        for (const Vec3& p : r.positive->positions) EXPECT_GE(glm::dot(n, p - c.plane.point), -1e-4f);
    }
}

TEST(MeshSlicerTest, StreamsAreInterpolatedAlongTheCutAndCapsFaceOutOfTheirPiece) {
    auto box = Box();
    const MeshSliceResult r = MeshSlicer::Slice(*box, {{0, 1, 0}, {0, 0.5f, 0}});
    ASSERT_TRUE(r.sliced);
    const Mesh& neg = *r.negative;
    ASSERT_EQ(neg.colors.size(), neg.positions.size());
    ASSERT_EQ(neg.uv[0].size(), neg.positions.size());
    int cutSideVertices = 0;
    for (uint32_t i : neg.submeshes[0].indices) {
        const Vec3& p = neg.positions[i];
        // Looks only at the vertices that the cut put on the side faces; the cap sits in submesh 1
        // and is checked separately.
        if (std::abs(p.y - 0.5f) > 1e-5f) continue;
        ++cutSideVertices;
        // y = 0.5 is three quarters of the way up from -1 to 1, and the colour has to follow the
        // same fraction.
        EXPECT_NEAR(neg.colors[i].r, 0.75f, 1e-5f); // a quarter from white
        EXPECT_NEAR(glm::length(neg.normals[i]), 1.0f, 1e-5f);
        // Side faces keep their own normal along the cut.
        EXPECT_NEAR(std::abs(neg.normals[i].y), 0.0f, 1e-5f);
    }
    // Without this the loop above would pass even if no vertex had been found on the plane.
    EXPECT_GT(cutSideVertices, 0);
    // A cap looks towards the half that was taken away: up for the lower piece, down for the
    // upper. Cap and side faces meet at the same positions with different normals, so they can't
    // share vertices.
    for (uint32_t i : neg.submeshes[1].indices) EXPECT_NEAR(neg.normals[i].y, 1.0f, 1e-5f);
    for (uint32_t i : r.positive->submeshes[1].indices) EXPECT_NEAR(r.positive->normals[i].y, -1.0f, 1e-5f);
    EXPECT_NEAR(Area(neg, 1), 4.0, 1e-4);
}

TEST(MeshSlicerTest, TorusAcrossItsRingAndThroughItsHole) {
    const float R = 2.0f, r = 0.5f;
    auto torus = Torus(R, r, 48, 24);
    // Measured on the mesh instead of taken from the formula, because a faceted torus holds less
    // than a smooth one.
    const double volume = SignedVolume(*torus);
    {
        SCOPED_TRACE("across the ring: a ring-shaped cap, an outline and its hole");
        const MeshSliceResult s = MeshSlicer::Slice(*torus, {{0, 1, 0}, {0, 0, 0}});
        ASSERT_TRUE(s.sliced);
        // The plane contains the ring's circle, so the section is bounded by outlines of radius
        // 2.5 and 1.5. Both are counted as loops, and the inner one as a hole too.
        EXPECT_EQ(s.capLoops, 2);
        EXPECT_EQ(s.capHoles, 1);
        EXPECT_TRUE(IsClosed(*s.negative));
        EXPECT_TRUE(IsClosed(*s.positive));
        EXPECT_NEAR(SignedVolume(*s.negative), volume / 2, 1e-3);
        // The hole stays open: no cap triangle lies inside the inner outline.
        const Mesh& m = *s.negative;
        const auto& cap = m.submeshes[1].indices;
        ASSERT_FALSE(cap.empty());
        for (size_t t = 0; t + 2 < cap.size(); t += 3) {
            const Vec3 c = (m.positions[cap[t]] + m.positions[cap[t + 1]] + m.positions[cap[t + 2]]) / 3.0f;
            // The inner outline is a polygon whose sides pass a little inside the radius of 1.5,
            // which is what the 0.01 allows for.
            EXPECT_GT(glm::length(Vec3(c.x, 0, c.z)), R - r - 0.01f);
        }
        const double annulus = kPi * ((R + r) * (R + r) - (R - r) * (R - r));
        EXPECT_NEAR(Area(m, 1), annulus, annulus * 0.01);
    }
    {
        SCOPED_TRACE("through the hole: two round caps");
        const MeshSliceResult s = MeshSlicer::Slice(*torus, {{1, 0, 0}, {0, 0, 0}});
        ASSERT_TRUE(s.sliced);
        EXPECT_EQ(s.capLoops, 2);
        // The tube is cut at z = 2 and z = -2. Neither disc lies within the other, so both are
        // outlines and neither is a hole.
        EXPECT_EQ(s.capHoles, 0);
        EXPECT_TRUE(IsClosed(*s.negative));
        EXPECT_TRUE(IsClosed(*s.positive));
        EXPECT_NEAR(SignedVolume(*s.positive), volume / 2, 1e-3);
        // With 24 sides round the tube a disc falls about 1.1% short of a true circle, so the
        // tolerance is 2% here.
        EXPECT_NEAR(Area(*s.positive, 1), 2 * kPi * r * r, 2 * kPi * r * r * 0.02);
    }
}

TEST(MeshSlicerTest, ConcaveSectionIsCappedExactly) {
    // An L-shaped prism: its cross-section is concave.
    auto m = std::make_shared<Mesh>();
    m->submeshes.resize(2); // two materials: the front and back faces, the sides
    // Vertices 0 to 5 are this outline at z = -1, and 6 to 11 repeat it at z = 1, so adding 6
    // reaches the matching corner on the other end.
    const Vec2 outline[6] = {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};
    for (float z : {-1.0f, 1.0f})
        for (const Vec2& p : outline) m->positions.emplace_back(p.x, p.y, z);
    // End faces (fan from the re-entrant corner 3 covers the L) and sides.
    for (uint32_t k = 0; k < 6; ++k) {
        const uint32_t a = (3 + k) % 6, b = (3 + k + 1) % 6;
        // At k = 0 and k = 5 one end of the edge is corner 3 itself, which would give a triangle
        // without area. The other four, from 3, 4, 5 to 3, 1, 2, have areas adding up to 5.
        if (k != 0 && k != 5) {
            for (uint32_t v : {3u, a, b}) m->submeshes[0].indices.push_back(v);
            for (uint32_t v : {9u, b + 6, a + 6}) m->submeshes[0].indices.push_back(v);
        }
    }
    for (uint32_t k = 0; k < 6; ++k) {
        const uint32_t a = k, b = (k + 1) % 6;
        for (uint32_t v : {a, b, b + 6, a, b + 6, a + 6}) m->submeshes[1].indices.push_back(v);
    }
    // Ends face along z; sides face away from the inside of the L.
    for (auto& sm : m->submeshes)
        for (size_t t = 0; t + 2 < sm.indices.size(); t += 3) {
            const Vec3 a = m->positions[sm.indices[t]], b = m->positions[sm.indices[t + 1]],
                       c = m->positions[sm.indices[t + 2]];
            const Vec3 f = glm::cross(b - a, c - a);
            const Vec3 centre = (a + b + c) / 3.0f;
            bool flip;
            if (std::abs(f.z) > 1e-6f) {
                // The end at z = 1 must face +z and the one at z = -1 must face -z, so a product
                // below zero means that the triangle looks inwards.
                flip = f.z * centre.z < 0;
            } else {
                // Steps 0.01 along the side's normal. Landing in one of the two rectangles that
                // make up the L, 3 x 1 or 1 x 3, means that the normal points into the solid.
                const Vec3 ahead = centre + glm::normalize(Vec3(f.x, f.y, 0)) * 0.01f;
                flip = (ahead.x > 0 && ahead.x < 3 && ahead.y > 0 && ahead.y < 1) ||
                       (ahead.x > 0 && ahead.x < 1 && ahead.y > 0 && ahead.y < 3);
            }
            if (flip) std::swap(sm.indices[t + 1], sm.indices[t + 2]);
        }
    // Checks the hand-built prism before it is cut, so that a mistake in the mesh is not blamed on
    // the slicer. Area 5 over a length of 2 gives the 10.
    ASSERT_TRUE(IsClosed(*m));
    ASSERT_NEAR(SignedVolume(*m), 10.0, 1e-4);
    const MeshSliceResult s = MeshSlicer::Slice(*m, {{0, 0, 1}, {0, 0, 0.25f}});
    ASSERT_TRUE(s.sliced);
    EXPECT_EQ(s.capLoops, 1);
    ASSERT_EQ(s.negative->SubMeshCount(), 3u);
    // A cap stretched over the convex outline would cover the notch as well and measure 7.
    EXPECT_NEAR(Area(*s.negative, 2), 5.0, 1e-4); // the L's area, nothing more
    EXPECT_TRUE(IsClosed(*s.negative));
    EXPECT_TRUE(IsClosed(*s.positive));
    // From z = -1 to 0.25 is 1.25, times 5.
    EXPECT_NEAR(SignedVolume(*s.negative), 6.25, 1e-4);
}

TEST(MeshSlicerTest, APlaneThatMissesCutsNothingSilently) {
    TestEngine engine;
    auto box = Box();
    LogCapture log;
    // The first plane is clear of the box. The other two lie exactly on a face with the whole box
    // on their positive side; touching counts as a miss and must not produce an empty piece.
    for (const SlicePlane& p :
         {SlicePlane{{0, 1, 0}, {0, 5, 0}}, SlicePlane{{0, -1, 0}, {0, 1, 0}}, SlicePlane{{1, 0, 0}, {-1, 0, 0}}}) {
        const MeshSliceResult r = MeshSlicer::Slice(*box, p);
        EXPECT_FALSE(r.sliced);
        EXPECT_FALSE(r.negative);
        EXPECT_FALSE(r.positive);
    }
    EXPECT_TRUE(log.Lines().empty());
}

TEST(MeshSlicerTest, DegeneratePlaneOrEmptyMeshGivesOneWarning) {
    TestEngine engine;
    auto box = Box();
    Mesh empty;
    Mesh broken = *Box();
    // Completes a triangle 999, 0, 1 in a copy of a box: the index count is in order, and only the
    // vertex number is out of range.
    broken.submeshes[0].indices.push_back(999);
    broken.submeshes[0].indices.push_back(0);
    broken.submeshes[0].indices.push_back(1);
    struct Case {
        const Mesh* mesh;
        SlicePlane plane;
        const char* expect;
    };
    // NaN needs its own case because every ordered comparison with it is false, so a plain "length
    // below a limit" test would let it through.
    const Case cases[] = {
        {box.get(), {{0, 0, 0}, {0, 0, 0}}, "zero normal"},
        {box.get(), {{NAN, 0, 0}, {0, 0, 0}}, "zero normal"},
        {&empty, {{0, 1, 0}, {0, 0, 0}}, "has no triangles"},
        {&broken, {{0, 1, 0}, {0, 0, 0}}, "uses vertex 999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expect);
        // Opened anew for each case, so the count of one covers that case alone. The line is
        // expected at error level.
        LogCapture log;
        const MeshSliceResult r = MeshSlicer::Slice(*c.mesh, c.plane);
        EXPECT_FALSE(r.sliced);
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains(c.expect)) << log.Lines()[0];
    }
}

TEST(MeshSlicerTest, SkinnedMeshIsCutInItsPoseAndKeepsBindPoseAndBlendedWeights) {
    auto bar = SkinnedBar();
    // The pose bends the bar: bone 1 lifts by 2. Posed x is unchanged, so a plane across x cuts
    // at the same x, but a plane that is level in the pose is slanted in bind space.
    const std::vector<Mat4> pose = {Mat4(1.0f), glm::translate(Mat4(1.0f), Vec3(0, 2, 0))};
    MeshSlicer::Options options;
    // Only the address is stored, so `pose` has to outlive the call to Slice.
    options.boneMatrices = &pose;
    // Posed y = bind y + x (weight of bone 1 is x/2, lift 2). Cut level at posed y = 0.75.
    const MeshSliceResult r = MeshSlicer::Slice(*bar, {{0, 1, 0}, {0, 0.75f, 0}}, options);
    ASSERT_TRUE(r.sliced);
    ASSERT_EQ(r.negative->boneWeights.size(), r.negative->positions.size());
    ASSERT_EQ(r.positive->bindPoses.size(), 2u);
    // Blends the two bones' results by weight. At bind (0.5, 0.25) bone 1 weighs 0.25 and lifts by
    // 0.5, which puts the point at y = 0.75, on the plane.
    auto posed = [&](const Mesh& m, uint32_t i) {
        const BoneWeight& w = m.boneWeights[i];
        return Vec3((pose[w.index[0]] * Vec4(m.positions[i], 1)) * w.weight[0] +
                    (pose[w.index[1]] * Vec4(m.positions[i], 1)) * w.weight[1]);
    };
    int capVertices = 0;
    // The pieces stay in bind space although the cut is made in the pose. Vertices left in posed
    // space would be lifted a second time by the skinning, and the sum of x and y below would no
    // longer be 0.75.
    for (uint32_t i : r.negative->submeshes[1].indices) {
        ++capVertices;
        const Vec3 bind = r.negative->positions[i];
        // Bind-space cap points: y + x = 0.75, weights blended by x.
        EXPECT_NEAR(bind.y + bind.x, 0.75f, 1e-4f);
        EXPECT_NEAR(r.negative->boneWeights[i].weight[0] + r.negative->boneWeights[i].weight[1], 1.0f, 1e-5f);
        // Posed again, the cap lies on the plane.
        EXPECT_NEAR(posed(*r.negative, i).y, 0.75f, 1e-4f);
    }
    EXPECT_GT(capVertices, 0);
    // Goes over all the vertices of the upper piece, so one carried over from below the plane
    // would show up even if no triangle used it.
    for (uint32_t i = 0; i < r.positive->positions.size(); ++i) EXPECT_GE(posed(*r.positive, i).y, 0.75f - 1e-4f);
}

TEST(MeshSlicerTest, OpenSurfaceIsCutWithoutACap) {
    // A single sheet (no inside): the cut runs across it, there is no outline to close.
    Mesh sheet;
    // A sheet of 2 x 2. The cut crosses it as a line with two free ends, at x = -1 and x = 1, so
    // it never closes into a loop.
    sheet.positions = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    sheet.submeshes.resize(1);
    sheet.submeshes[0].indices = {0, 1, 2, 0, 2, 3};
    const MeshSliceResult r = MeshSlicer::Slice(sheet, {{0, 1, 0}, {0, 0.2f, 0}});
    ASSERT_TRUE(r.sliced);
    EXPECT_EQ(r.capLoops, 0);
    // The cap's submesh is there even with nothing in it, so a piece has the same submesh layout
    // whether or not it was capped.
    EXPECT_TRUE(r.negative->submeshes[1].indices.empty());
    EXPECT_NEAR(Area(*r.negative, 0) + Area(*r.positive, 0), 4.0, 1e-5);
    // From y = 0.2 to 1 is 0.8, times the width of 2; the other piece has the remaining 2.4.
    EXPECT_NEAR(Area(*r.positive, 0), 1.6, 1e-5);
}

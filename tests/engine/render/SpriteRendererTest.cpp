/*
 * Builds sprite meshes in the simple, sliced and tiled modes and checks their vertex counts and
 * outer size. One renderer is switched from mode to mode, with the mesh rebuilt after each switch.
 * A second test covers a renderer that has no sprite.
 */
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

// 100 x 60 pixels at 100 pixels per unit, so 1 x 0.6 units; the 10 pixel border leaves a middle of
// 0.8 x 0.4.
std::shared_ptr<Sprite> Panel() {
    auto s = std::make_shared<Sprite>();
    s->texture = AssetRef<Texture>(Texture::Solid(100, 60, 255, 255, 255));
    s->pixelsPerUnit = 100;
    s->border = {10, 10, 10, 10};
    return s;
}

// The limits start inside out so that the first vertex replaces both. A mesh without vertices
// would give -2e9 on each axis.
Vec2 Extent(const Mesh& m) {
    Vec3 lo(1e9f), hi(-1e9f);
    for (auto& p : m.positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {hi.x - lo.x, hi.y - lo.y};
}

TEST(SpriteRendererTest, DrawModesAndSize) {
    TestEngine engine;
    SpriteRenderer& r = engine.CreateObject("Surface").AddComponent<SpriteRenderer>();
    r.sprite = AssetRef<Sprite>(Panel());
    r.size = {4, 3};

    // The size of 4 x 3 set above has no effect in this mode.
    EXPECT_EQ(r.DrawnSize(), Vec2(1.0f, 0.6f)) << "simple draws the sprite's own size";
    EXPECT_EQ(r.BuildMesh()->positions.size(), 4u);

    r.drawMode = SpriteDrawMode::Sliced;
    const Mesh& sliced = *r.BuildMesh();
    EXPECT_EQ(sliced.positions.size(), 36u) << "nine quads";
    EXPECT_NEAR(Extent(sliced).x, 4, 1e-5f);
    EXPECT_NEAR(Extent(sliced).y, 3, 1e-5f);
    // The bottom left corner quad keeps the border's size: 10 px = 0.1 units.
    EXPECT_NEAR(sliced.positions[2].x - sliced.positions[0].x, 0.1f, 1e-5f);
    EXPECT_NEAR(sliced.positions[1].y - sliced.positions[0].y, 0.1f, 1e-5f);
    EXPECT_TRUE(sliced.Check().Ok());

    // 3.8 / 0.8 = 4.75 rounds up to 5 columns and 2.8 / 0.4 gives 7 rows. That makes 35 + 10 + 14
    // + 4 = 63 quads, or 252 vertices, while the width must still come out at 4.
    r.drawMode = SpriteDrawMode::Tiled;
    const Mesh& tiled = *r.BuildMesh();
    // Middle 3.8 x 2.8 tiled by the sprite's 0.8 x 0.4 middle: 5 x 7 tiles; the edges repeat along
    // their length (5 at the bottom and top, 7 at the sides), the four corners once.
    EXPECT_EQ(tiled.positions.size(), (5u * 7u + 2u * 5u + 2u * 7u + 4u) * 4u);
    EXPECT_NEAR(Extent(tiled).x, 4, 1e-5f);

    r.size = {6.5f, 1153.5f};
    r.drawMode = SpriteDrawMode::Sliced;
    const Bounds b = r.WorldBounds();
    EXPECT_NEAR(b.Size().x, 6.5f, 1e-3f);
    // Looser than for x: near 1153.5 neighbouring floats are already about 1.2e-4 apart.
    EXPECT_NEAR(b.Size().y, 1153.5f, 1e-2f);
}

TEST(SpriteRendererTest, WithoutSpriteIsAWhiteQuad) {
    TestEngine engine;
    SpriteRenderer& r = engine.CreateObject("Plain").AddComponent<SpriteRenderer>();
    // Without a sprite there is no border to slice by, so four vertices are expected even in this
    // mode, still at the requested size.
    r.drawMode = SpriteDrawMode::Sliced;
    r.size = {2, 2};
    r.color = Color(1, 0, 0, 0.5f);
    const Mesh& m = *r.BuildMesh();
    EXPECT_EQ(m.positions.size(), 4u);
    EXPECT_EQ(m.colors[0], Color(1, 0, 0, 0.5f)) << "the colour in linear space (pure red stays red)";
    EXPECT_NEAR(Extent(m).x, 2, 1e-5f);
}

} // namespace

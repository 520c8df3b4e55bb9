/*
 * Exercises VertexStreamsRecolorable on a small mesh whose two submeshes share an edge. The
 * fixture wires the component to a filter and a renderer. The tests then recolour single submeshes
 * and read the outcome back from the streams mesh, where base colours sit in the colour channel
 * and specular colours in uv channel 2. The shared mesh must come through unchanged, since the
 * component writes only to its own streams. Where submeshes share a vertex, the higher submesh
 * decides its colour.
 */
#include <gtest/gtest.h>

#include "GameTestEngine.h"
#include "Runtime/MeshUtility/VertexStreamsRecolorable.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/ValidationContext.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

using Bladeway::Runtime::MeshUtility::VertexStreamsRecolorable;
using engine::Color;
using engine::Vec4;

namespace {

// Two quads side by side: submesh 0 uses vertices 0..3, submesh 1 uses 2..5 (2 and 3 shared),
// vertex 6 belongs to no submesh.
std::shared_ptr<engine::Mesh> TwoSubmeshMesh() {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {2, 0, 0}, {2, 1, 0}, {9, 9, 9}};
    // One colour per position, unlike white and the colours used in the tests, so a stream that
    // merely copied the mesh's own colours would fail the checks.
    mesh->colors.assign(7, Color(0.1f, 0.2f, 0.3f, 1));
    mesh->submeshes = {{{0, 1, 2, 2, 1, 3}}, {{2, 3, 4, 4, 3, 5}}};
    return mesh;
}

struct RecolorFixture : ::testing::Test {
    // Declared before the engine, so it is already capturing while the engine is built and still
    // exists when the engine is destroyed.
    engine::LogCapture quiet;
    GameTestEngine engine;
    std::shared_ptr<engine::Mesh> shared = TwoSubmeshMesh();

    // The object stays inactive while the components are added and the references set, so the
    // recolourer first becomes active with its filter, renderer and colours in place. With no
    // argument the colour list is left empty for the component to fill.
    VertexStreamsRecolorable& Make(std::vector<VertexStreamsRecolorable::Colors> colors = {}) {
        engine::SceneObject& o = engine.CreateObject("Blade");
        o.SetActive(false);
        auto& filter = o.AddComponent<engine::MeshFilter>();
        filter.SetMesh(shared);
        auto& renderer = o.AddComponent<engine::MeshRenderer>();
        auto& recolor = o.AddComponent<VertexStreamsRecolorable>();
        recolor.filter = engine::Ref<engine::MeshFilter>(&filter);
        recolor.renderer = engine::Ref<engine::MeshRenderer>(&renderer);
        recolor.colors = std::move(colors);
        o.SetActive(true);
        return recolor;
    }
};

// The tolerance suits expected values written to four decimals, such as 0.2140.
void ExpectColor(const Color& actual, const Color& expected, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4f) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-4f) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-4f) << what;
    EXPECT_NEAR(actual.a, expected.a, 1e-4f) << what;
}

TEST(OneVertexArrPerSubmesh, FirstOccurrenceOrderOrSorted) {
    engine::Mesh m;
    m.positions.assign(4, engine::Vec3(0));
    // Submesh 0 lists 2, 0, 1, 2, 1, 3. Dropping repeats leaves 2, 0, 1, 3, or 0, 1, 2, 3 when
    // sorted. Submesh 1 goes from 3, 3, 1 to 3, 1, which shows that each submesh is collected on
    // its own.
    m.submeshes = {{{2, 0, 1, 2, 1, 3}}, {{3, 3, 1}}};
    EXPECT_EQ(VertexStreamsRecolorable::OneVertexArrPerSubmesh(m, false),
              (std::vector<std::vector<int32_t>>{{2, 0, 1, 3}, {3, 1}}));
    EXPECT_EQ(VertexStreamsRecolorable::OneVertexArrPerSubmesh(m, true),
              (std::vector<std::vector<int32_t>>{{0, 1, 2, 3}, {1, 3}}));
}

TEST_F(RecolorFixture, FreshComponentShowsWhiteAndHalfWhiteInLinearSpaceThroughTheRenderer) {
    VertexStreamsRecolorable& r = Make();
    // No records were passed in, so these two come from the component, one for each submesh.
    ASSERT_EQ(r.colors.size(), 2u);
    auto streams = r.Owner().GetComponent<engine::MeshRenderer>()->AdditionalVertexStreams();
    ASSERT_TRUE(streams);
    EXPECT_EQ(streams, r.VertexStreamsMesh());
    ASSERT_EQ(streams->colors.size(), 7u);
    ASSERT_EQ(streams->uv[2].size(), 7u);
    EXPECT_EQ(streams->uvComponents[2], 4);
    // Half grey converts to ((0.5 + 0.055) / 1.055)^2.4 = 0.2140 in linear space, while alpha
    // stays 0.5. White is 1 in both spaces.
    for (int v = 0; v < 6; ++v) {
        ExpectColor(streams->colors[v], Color::White(), "base");
        ExpectColor(Color(streams->uv[2][v]), Color(0.2140f, 0.2140f, 0.2140f, 0.5f), "specular");
    }
    ExpectColor(streams->colors[6], Color::Clear(), "a vertex of no submesh keeps zero");
    ExpectColor(Color(streams->uv[2][6]), Color::Clear(), "a vertex of no submesh keeps zero");
}

TEST_F(RecolorFixture, RecolourOneSubmeshLeavesTheOtherTheSpecularAndTheSharedMeshAlone) {
    const Color green(0, 0.5f, 0, 1);
    VertexStreamsRecolorable& r = Make({{green, Color(0.5f, 0.5f, 0.5f, 0.5f)}, {}});
    // A copy by value, so the comparisons at the end have the mesh as it was before the recolour.
    const engine::Mesh before = *shared;
    const uint64_t sharedVersion = shared->Version();
    const uint64_t streamVersion = r.VertexStreamsMesh()->Version();
    const std::vector<Vec4> specularBefore = r.VertexStreamsMesh()->uv[2];

    r.RuntimeRecolorBase(1, Color(1, 0, 0, 0.5f));

    const auto& colors = r.VertexStreamsMesh()->colors;
    const Color red(1, 0, 0, 0.5f); // red stays 1 in linear space; alpha unchanged
    for (int v : {2, 3, 4, 5}) ExpectColor(colors[v], red, "submesh 1 (shared vertices take the higher submesh)");
    for (int v : {0, 1}) ExpectColor(colors[v], engine::ToLinear(green), "only in submesh 0");
    EXPECT_NEAR(colors[0].g, 0.2140f, 1e-4f) << "converted to linear space";
    EXPECT_EQ(r.VertexStreamsMesh()->uv[2], specularBefore) << "channel 2 untouched";
    EXPECT_GT(r.VertexStreamsMesh()->Version(), streamVersion) << "marked for upload";
    // The record keeps the colour as the caller gave it and only the stream holds the linear
    // value. Storing the converted colour would convert it a second time at the next rewrite.
    EXPECT_EQ(r.colors[1].baseColor, Color(1, 0, 0, 0.5f)) << "stored unconverted";

    EXPECT_EQ(shared->Version(), sharedVersion);
    EXPECT_EQ(shared->colors, before.colors);
    EXPECT_TRUE(shared->uv[2].empty());
    EXPECT_EQ(shared->positions, before.positions);
}

TEST_F(RecolorFixture, RecolourSpecularRewritesOnlyChannelTwo) {
    VertexStreamsRecolorable& r = Make();
    // Copied rather than bound by reference, as a reference would follow the recolour and make the
    // comparison below meaningless.
    const auto colorsBefore = r.VertexStreamsMesh()->colors;
    r.RuntimeRecolorSpecular(0, Color(1, 1, 1, 0.25f));
    EXPECT_EQ(r.VertexStreamsMesh()->colors, colorsBefore);
    for (int v : {0, 1}) ExpectColor(Color(r.VertexStreamsMesh()->uv[2][v]), Color(1, 1, 1, 0.25f), "submesh 0");
    // Submesh 0 also uses vertices 2 and 3, yet recolouring it last does not take them over:
    // precedence follows the submesh index, not the order of calls.
    for (int v : {2, 3})
        ExpectColor(Color(r.VertexStreamsMesh()->uv[2][v]), Color(0.2140f, 0.2140f, 0.2140f, 0.5f), "submesh 1 wins");
}

TEST_F(RecolorFixture, IndicesPastTheSubmeshesAndMissingPartsDoNothing) {
    VertexStreamsRecolorable& r = Make({{}}); // one record for two submeshes
    const auto colorsBefore = r.VertexStreamsMesh()->colors;
    // Index 1 is a real submesh without a colour record, 2 is the first index past the submeshes,
    // and -1 and 7 lie well outside. None may write a colour or lengthen the list.
    for (int index : {-1, 1, 2, 7}) r.RuntimeRecolorBase(index, Color(1, 0, 0, 1));
    r.RuntimeRecolorSpecular(5, Color(1, 0, 0, 1));
    EXPECT_EQ(r.VertexStreamsMesh()->colors, colorsBefore);
    EXPECT_EQ(r.colors.size(), 1u);

    engine::SceneObject& bare = engine.CreateObject("Bare");
    // Here filter and renderer are never set, so there is no streams mesh and the submesh count is
    // 0.
    auto& none = bare.AddComponent<VertexStreamsRecolorable>();
    none.RuntimeRecolorBase(0, Color(1, 0, 0, 1));
    EXPECT_FALSE(none.VertexStreamsMesh());
    EXPECT_EQ(none.SubMeshCount(), 0);
}

TEST_F(RecolorFixture, ValidateNamesTooFewColoursAndAMissingRenderer) {
    VertexStreamsRecolorable& r = Make({{}});
    {
        // The inner scope ends this capture before the second one starts, so each count of one
        // line covers a single Validate call.
        engine::LogCapture log;
        engine::ValidationContext ctx("Runner.template.json", "Runner/Blade", "VertexStreamsRecolorable");
        r.Validate(ctx);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find("Runner.template.json"), std::string::npos) << log.Lines()[0];
        EXPECT_NE(log.Lines()[0].find("Runner/Blade"), std::string::npos) << log.Lines()[0];
        EXPECT_NE(log.Lines()[0].find("VertexStreamsRecolorable.colors"), std::string::npos) << log.Lines()[0];
    }
    // Two records satisfy the colour check, which leaves the missing renderer as the only thing to
    // report.
    r.colors.resize(2);
    r.renderer.Reset();
    engine::LogCapture log;
    engine::ValidationContext ctx("f", "Blade", "VertexStreamsRecolorable");
    r.Validate(ctx);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("VertexStreamsRecolorable.renderer"), std::string::npos) << log.Lines()[0];
}

} // namespace

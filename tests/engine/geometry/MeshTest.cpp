/*
 * Checks that a mesh names what is wrong with it and that a faulty mesh file is refused with an
 * error naming the file. The first test spoils a valid quad in one way per case and compares the
 * whole message from Check. The file test writes small JSON meshes to a folder of its own, starts
 * an engine on that folder and loads them through AssetCatalogue, where messages of the same kind
 * come back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestEngine.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/geometry/Mesh.h"
#include "engine/io/AssetCatalogue.h"

using namespace engine;

namespace {

// A quad of four vertices, two triangles, normals and colours on every vertex.
std::shared_ptr<Mesh> Quad() {
    auto m = std::make_shared<Mesh>();
    m->positions = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
    m->normals.assign(4, {0, 0, -1});
    m->colors.assign(4, Color::White());
    // Two triangles, 0-1-2 and 0-2-3, share a diagonal. With six indices, dropping one leaves 5,
    // and index 4 is a corner of the second triangle.
    m->submeshes = {{{0, 1, 2, 0, 2, 3}}};
    m->RecalculateBounds();
    // Gives the mesh the name that the expected messages quote.
    AssetCatalogue::Stamp(*m, "quad", "");
    return m;
}

TEST(MeshTest, CheckNamesTheMeshAndTheFault) {
    struct Case {
        const char* what;
        void (*spoil)(Mesh&);
        const char* expected;
    };
    const Case cases[] = {
        {"short normals", [](Mesh& m) { m.normals.pop_back(); }, "mesh 'quad': normals has 3 entries for 4 vertices"},
        {"long colours", [](Mesh& m) { m.colors.push_back(Color::White()); },
         "mesh 'quad': colors has 5 entries for 4 vertices"},
        {"uv channel of another length", [](Mesh& m) { m.uv[2].assign(2, Vec4(0)); },
         "mesh 'quad': uv2 has 2 entries for 4 vertices"},
        {"index out of range", [](Mesh& m) { m.submeshes[0].indices[4] = 9; },
         "mesh 'quad': submesh 0 uses vertex 9 of 4"},
        {"broken triangle", [](Mesh& m) { m.submeshes[0].indices.pop_back(); },
         "mesh 'quad': submesh 0 has 5 indices, not a whole number of triangles"},
        {"bone past the bind poses",
         [](Mesh& m) {
             // All 4 vertices get weights, so the list has the right length and the bone is the
             // one fault: with a single bind pose only bone 0 exists.
             m.boneWeights.assign(4, BoneWeight{});
             m.boneWeights[2].index[0] = 3;
             m.bindPoses.assign(1, Mat4(1.0f));
         },
         "mesh 'quad': a vertex uses bone 3 of 1"},
    };
    EXPECT_TRUE(Quad()->Check().Ok());
    for (const Case& c : cases) {
        // A new quad for each case keeps the faults from adding up. The unspoiled quad passed
        // above, so an error here comes from the spoiling.
        auto m = Quad();
        c.spoil(*m);
        const Status s = m->Check();
        ASSERT_FALSE(s.Ok()) << c.what;
        EXPECT_EQ(s.ErrorMessage(), c.expected) << c.what;
    }
}

class MeshFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterModules(AllModules());
        // The process id keeps test processes running side by side out of each other's folder,
        // which TearDown deletes whole.
        dir = std::filesystem::temp_directory_path() / ("bladeway-mesh-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void Write(const std::string& file, const std::string& text) { std::ofstream(dir / file) << text; }
    std::filesystem::path dir;
};

TEST_F(MeshFileTest, LoadsStreamsAndRejectsBadFilesNamingThem) {
    // Mixes colours of three and four numbers, gives uv2 four numbers an entry and leaves the
    // normals out; the checks below rest on these choices.
    Write("Tri.mesh.json", R"({"positions": [[0,0,0],[0,1,0],[1,0,0]], "colors": [[1,0,0],[0,1,0,0.5],[0,0,1]],
                             "uv2": [[1,1,1,1],[0,0,0,0],[0.5,0.5,0.5,0.5]], "submeshes": [[0,1,2]]})");
    // Two vertices allow the indices 0 and 1, so index 2 is just past the end.
    Write("Bad.mesh.json", R"({"positions": [[0,0,0],[0,1,0]], "submeshes": [[0,1,2]]})");
    Write("Short.mesh.json",
          R"({"positions": [[0,0,0],[0,1,0],[1,0,0]], "normals": [[0,0,-1]], "submeshes": [[0,1,2]]})");
    EngineSettings settings;
    settings.contentRoots = {dir.string()};
    TestEngine engine(settings);

    auto tri = engine.System<AssetCatalogue>().Get<Mesh>("Tri");
    ASSERT_TRUE(tri);
    EXPECT_EQ(tri->VertexCount(), 3u);
    EXPECT_EQ(tri->colors[0], Color(1, 0, 0, 1)) << "three numbers are an opaque colour";
    EXPECT_EQ(tri->colors[1].a, 0.5f);
    EXPECT_EQ(tri->uvComponents[2], 4);
    EXPECT_EQ(tri->normals.size(), 3u) << "normals are made when the file has none";
    EXPECT_EQ(tri->Name(), "Tri");

    auto bad = engine.System<AssetCatalogue>().Load("Bad");
    ASSERT_FALSE(bad.Ok());
    // The message is searched and not compared whole, as it also holds the path of the temporary
    // folder.
    EXPECT_NE(bad.ErrorMessage().find("Bad.mesh.json"), std::string::npos) << bad.ErrorMessage();
    EXPECT_NE(bad.ErrorMessage().find("uses vertex 2 of 2"), std::string::npos) << bad.ErrorMessage();
    auto shortNormals = engine.System<AssetCatalogue>().Load("Short");
    ASSERT_FALSE(shortNormals.Ok());
    EXPECT_NE(shortNormals.ErrorMessage().find("normals has 1 entries for 3 vertices"), std::string::npos);
}

} // namespace

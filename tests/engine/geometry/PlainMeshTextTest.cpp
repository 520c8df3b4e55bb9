/*
 * Holds the quick reader ReadPlainMeshText against the reader that goes through a JSON tree. A
 * text the quick reader takes must give the same mesh both ways, down to the bits; a text it does
 * not take must be refused, which leaves it to the tree. ExpectQuickEqualsTree loads a text once
 * as it is and once with an added member that forces the tree, and ExpectSameMesh compares the
 * two.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "TestSupport.h"
#include "engine/geometry/Mesh.h"
#include "geometry/MeshFile.h"
#include "geometry/PlainMeshText.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Bit for bit: a float's sign of zero counts too.
template <class T> bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    // An empty vector may have a null data pointer, which memcmp must not be given even for zero
    // bytes, so that case is settled first.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

void ExpectSameMesh(const Mesh& a, const Mesh& b, const std::string& what) {
    EXPECT_TRUE(SameBytes(a.positions, b.positions)) << what;
    EXPECT_TRUE(SameBytes(a.normals, b.normals)) << what;
    EXPECT_TRUE(SameBytes(a.tangents, b.tangents)) << what;
    EXPECT_TRUE(SameBytes(a.colors, b.colors)) << what;
    for (int c = 0; c < 4; ++c) {
        EXPECT_TRUE(SameBytes(a.uv[c], b.uv[c])) << what << " uv" << c;
        // Entries are held as Vec4 however many numbers the file gave, so the count is compared on
        // its own.
        EXPECT_EQ(a.uvComponents[c], b.uvComponents[c]) << what << " uv" << c;
    }
    // The loop below indexes b by the size of a, so a mismatch has to stop here. The assertion
    // leaves this function only; the calling test goes on.
    ASSERT_EQ(a.submeshes.size(), b.submeshes.size()) << what;
    for (size_t s = 0; s < a.submeshes.size(); ++s) EXPECT_EQ(a.submeshes[s].indices, b.submeshes[s].indices) << what;
    ASSERT_EQ(a.boneWeights.size(), b.boneWeights.size()) << what;
    for (size_t v = 0; v < a.boneWeights.size(); ++v) {
        // Compared member by member, so padding inside BoneWeight, if it has some, cannot make
        // equal weights differ.
        EXPECT_EQ(a.boneWeights[v].index, b.boneWeights[v].index) << what;
        EXPECT_EQ(std::memcmp(&a.boneWeights[v].weight, &b.boneWeights[v].weight, sizeof(b.boneWeights[v].weight)), 0)
            << what;
    }
    EXPECT_TRUE(SameBytes(a.bindPoses, b.bindPoses)) << what;
}

// The mesh of a file read the quick way, and of the same file with one member the quick way does
// not take (an unknown one, which the JSON tree's reader ignores).
void ExpectQuickEqualsTree(const std::string& text, const std::string& what) {
    // This read only proves that the quick reader takes the text; its mesh is not used further.
    // The meshes compared come from LoadMeshFile.
    Mesh quick;
    std::vector<Vec4> colors;
    ASSERT_TRUE(ReadPlainMeshText(text, quick, colors)) << what << " is not taken the quick way";
    test::TempDir dir;
    const std::string plain = dir.File("Plain.mesh.json"), tree = dir.File("Tree.mesh.json");
    test::WriteFile(plain, text);
    // Cuts the text at its last closing brace and adds a member there: {"uv2": []} becomes {"uv2":
    // [], "note": "made by hand"}. The object needs at least one member already, or the comma
    // would make it invalid JSON.
    test::WriteFile(tree, text.substr(0, text.rfind('}')) + ", \"note\": \"made by hand\"}");
    auto fromPlain = LoadMeshFile(plain), fromTree = LoadMeshFile(tree);
    ASSERT_TRUE(fromPlain) << fromPlain.ErrorMessage();
    ASSERT_TRUE(fromTree) << fromTree.ErrorMessage();
    ExpectSameMesh(static_cast<Mesh&>(*fromPlain.Value()), static_cast<Mesh&>(*fromTree.Value()), what);
}

TEST(PlainMeshTextTest, EveryContentMeshReadsAsThroughTheJsonTree) {
    int files = 0;
    for (const char* root : {BW_SOURCE_CONTENT_DIR, BW_GENERATED_CONTENT_DIR})
        for (const auto& e : fs::recursive_directory_iterator(root))
            if (e.path().string().ends_with(".mesh.json")) {
                ExpectQuickEqualsTree(test::ReadFile(e.path().string()), e.path().string());
                ++files;
            }
    // Without this a wrong or empty folder would pass, as nothing would have been compared.
    EXPECT_GT(files, 5);
}

TEST(PlainMeshTextTest, NumbersAndMembersInAnyOrderReadAsThroughTheJsonTree) {
    // Covers negative zero, exponents in both cases and with both signs, entries of two to four
    // numbers, empty lists, and index and weight in either order.
    ExpectQuickEqualsTree(R"({
        "submeshes": [[0, 1, 2], []],
        "positions": [[-0, 0.5, 1e-3], [0, -1.25E+2, 0], [3, 0, 1000000]],
        "colors": [[1, 0, 0], [0, 1, 0, 0.5], [0.1, 0.2, 0.3]],
        "uv0": [[0, 1], [1, 1, 0.5], [1, 0, 0, 1]], "uv2": [],
        "boneWeights": [{"weight": [1], "index": [1]}, {"index": [0, 1], "weight": [0.25, 0.75]},
                        {"index": [], "weight": []}],
        "bindPoses": [[1,0,0,0, 0,1,0,0, 0,0,1,0, 0.5,-2,3,1], [2,0,0,0, 0,2,0,0, 0,0,2,0, 0,0,0,1]]
    })",
                          "hand-written mesh");
}

TEST(PlainMeshTextTest, WhatItDoesNotTakeIsLeftToTheJsonTree) {
    const char* cases[] = {
        R"({"positions": [[0, 0]]})",                     // too few numbers: the tree names the fault
        R"({"positions": [[0, 0, 0]], "positions": []})", // a repeated member
        R"({"submeshes": [[-1]]})",                       // an index below zero
        R"({"submeshes": [[1.0]]})",                      // an index that is not whole
        R"({"positions": [[01, 0, 0]]})",                 // not JSON
        R"({"positions": [[1e999, 0, 0]]})",              // out of range
        R"({"positions": [[0, 0, 0]]} x)",                // something after the object
        R"({"boneWeights": [{"index": [0]}]})",           // a weight list missing
        R"({"p\u006fsitions": []})",                      // an escape in a key
        R"([])",
    };
    for (const char* text : cases) {
        // New outputs for each case, so whatever a refused text leaves in them does not reach the
        // next one.
        Mesh mesh;
        std::vector<Vec4> colors;
        // Being refused is no verdict on the text: an escape in a key is valid JSON, a number with
        // a leading zero is not, and both are turned down here.
        EXPECT_FALSE(ReadPlainMeshText(text, mesh, colors)) << text;
    }
}

} // namespace

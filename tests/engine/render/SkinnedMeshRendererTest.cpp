/*
 * Poses a two-bone strip and compares the deformed vertices with positions worked out by hand.
 * Each test builds its own Rig, whose constructor makes the mesh, the bone objects and the
 * renderer that ties them together. The tests then edit bones or the mesh reference and call
 * Update() again, reading the result from the mesh it returns. Edits carry over to later checks in
 * the same test, so the order of steps matters.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "RenderTestSupport.h"
#include "TestEngine.h"
#include "engine/core/Engine.h"
#include "engine/render/SkinnedMeshRenderer.h"

using namespace engine;

namespace {

// A two-bone strip: vertices at y = 0 follow bone 0, at y = 2 bone 1, at y = 1 half each.
struct Rig {
    // Declared first so that it is ready before the constructor body creates objects through it,
    // and is destroyed after the other members.
    TestEngine engine;
    SceneObject* root;
    SceneObject* bone0;
    SceneObject* bone1;
    SkinnedMeshRenderer* skin;
    std::shared_ptr<Mesh> mesh;

    Rig() {
        mesh = std::make_shared<Mesh>();
        mesh->positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 2, 0}, {1, 2, 0}};
        mesh->submeshes = {{{0, 2, 3, 0, 3, 1, 2, 4, 5, 2, 5, 3}}};
        mesh->RecalculateNormals();
        mesh->RecalculateBounds();
        BoneWeight b0, b1, half;
        b0.index = {0, 0, 0, 0};
        b0.weight = {1, 0, 0, 0};
        b1.index = {1, 0, 0, 0};
        b1.weight = {1, 0, 0, 0};
        half.index = {0, 1, 0, 0};
        half.weight = {0.5f, 0.5f, 0, 0};
        mesh->boneWeights = {b0, b0, half, half, b1, b1};
        // Bones stand at y = 0 and y = 1 in the bind pose.
        mesh->bindPoses = {Mat4(1.0f), glm::translate(Mat4(1.0f), Vec3(0, -1, 0))};
        AssetCatalogue::Stamp(*mesh, "strip", "");
        ASSERT_OK();
        root = &engine.CreateObject("Character");
        bone0 = &engine.CreateObject("Hips", root);
        bone1 = &engine.CreateObject("Spine", bone0);
        // Matches the second bind pose: a translation by +1 times one by -1 is the identity, so
        // the strip starts undeformed.
        bone1->SetLocalPosition({0, 1, 0});
        skin = &root->AddComponent<SkinnedMeshRenderer>();
        skin->sharedMesh = AssetRef<Mesh>(mesh);
        skin->bones = {Ref<SceneObject>(bone0), Ref<SceneObject>(bone1)};
        skin->rootBone = Ref<SceneObject>(bone0);
    }
    // ASSERT_TRUE contains a return, which a constructor cannot use, hence this void function. A
    // failure marks the test failed but leaves only this function, so the constructor carries on.
    void ASSERT_OK() { ASSERT_TRUE(mesh->Check().Ok()); }
};

void ExpectNear(Vec3 a, Vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

TEST(SkinnedMeshRendererTest, VerticesFollowTheirBonesByWeight) {
    Rig rig;
    Mesh* out = rig.skin->Update();
    ASSERT_TRUE(out);
    for (size_t i = 0; i < 6; ++i)
        ExpectNear(out->positions[i], rig.mesh->positions[i], "the bind pose leaves the mesh as it is");

    rig.bone1->SetLocalPosition({0, 1, 2}); // the upper bone moves 2 forward
    out = rig.skin->Update();
    ExpectNear(out->positions[4], {0, 2, 2}, "fully weighted to the moved bone");
    ExpectNear(out->positions[2], {0, 1, 1}, "half weighted: half the move");
    ExpectNear(out->positions[0], {0, 0, 0}, "the other bone's vertex stays");
    EXPECT_NEAR(out->bounds.Max().z, 2, 1e-4f) << "bounds follow the deformed vertices";

    rig.bone1->SetLocalPosition({0, 1, 0});
    // Vertex 5 at (1, 2, 0) is (1, 1, 0) relative to the bone, turns to (-1, 1, 0), and the bone's
    // position brings it to (-1, 2, 0).
    rig.bone1->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 0, 1)));
    out = rig.skin->Update();
    ExpectNear(out->positions[5], {-1, 2, 0}, "rotation about the bone's own pivot");

    // Moving the whole character moves nothing in its local space: the renderer's transform applies.
    rig.root->SetPosition({5, 0, 0});
    out = rig.skin->Update();
    ExpectNear(out->positions[5], {-1, 2, 0}, "skinned into the renderer's local space");
    EXPECT_EQ(rig.mesh->positions[5], Vec3(1, 2, 0)) << "the shared mesh is never changed";
}

TEST(SkinnedMeshRendererTest, MissingBonesAndMeshesDoNotCrash) {
    Rig rig;
    rig.skin->bones = {Ref<SceneObject>(rig.bone0)}; // bone 1 missing
    // The Spine object is a child of this one and moves with it, but it is no longer in the bone
    // list. Vertex 4 must therefore stay at z = 0 even though its former bone has moved.
    rig.bone0->SetLocalPosition({0, 0, 1});
    Mesh* out = rig.skin->Update();
    ExpectNear(out->positions[4], {0, 2, 0}, "a missing bone leaves its vertices where the bind pose has them");
    ExpectNear(out->positions[0], {0, 0, 1}, "the present bone still moves its own");
    Mesh baked;
    rig.skin->BakeMesh(baked);
    EXPECT_EQ(baked.VertexCount(), 6u);
    EXPECT_FALSE(baked.IsSkinned()) << "a baked frame is plain geometry";
    rig.skin->sharedMesh = AssetRef<Mesh>();
    EXPECT_EQ(rig.skin->Update(), nullptr);
}

} // namespace

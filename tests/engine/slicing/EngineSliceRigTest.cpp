#include <gtest/gtest.h>

#include "SliceMeshes.h"
#include "TestEngine.h"
#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/slicing/Sliceable.h"

using namespace engine;
using namespace slicetest;

namespace {

// A boss of the engine's own components: a bar skinned to two bones (bent up by the pose) and a
// static helmet above it.
struct Boss {
    TestEngine engine;
    SceneObject* root;
    SceneObject* bone1;
    SkinnedMeshRenderer* skin;
    MeshRenderer* helmet;
    Sliceable* slicer;

    Boss() {
        RegisterModules(AllModules());
        Assemble(engine,
                 {physics::Module(), animation::Module(), camerarig::Module(), timeline::Module(), slicing::Module()});
        root = &engine.CreateObject("Boss");
        SceneObject& bone0 = engine.CreateObject("Bone0", root);
        bone1 = &engine.CreateObject("Bone1", root);
        auto bar = SkinnedBar();
        SceneObject& body = engine.CreateObject("Body", root);
        skin = &body.AddComponent<SkinnedMeshRenderer>();
        skin->sharedMesh = AssetRef<Mesh>(bar);
        skin->bones = {Ref<SceneObject>(bone0), Ref<SceneObject>(*bone1)};
        bone1->SetLocalPosition(Vec3(0, 2, 0));
        SceneObject& head = engine.CreateObject("Helmet", root);
        head.SetLocalPosition(Vec3(1, 5, 0));
        head.AddComponent<MeshFilter>().SetMesh(Box(Vec3(0.3f)));
        helmet = &head.AddComponent<MeshRenderer>();
        root->AddComponent<Animator>();
        slicer = &root->AddComponent<Sliceable>();
        slicer->capMaterial = "Flesh";
    }
};

float Lowest(const Mesh& m) {
    float y = 1e9f;
    for (const auto& sm : m.submeshes)
        for (uint32_t i : sm.indices) y = std::min(y, m.positions[i].y);
    return y;
}

} // namespace

TEST(EngineSliceRigTest, ASkinnedPieceDeformsWithItsOwnBonesAndFliesWithItsBody) {
    Boss boss;
    SliceResult got;
    boss.slicer->Slice({{0, 1, 0}, {0, 0.75f, 0}}, [&](const SliceResult& r) { got = r; });
    boss.engine.RunFrames(1);
    ASSERT_TRUE(got.sliced);
    SceneObject& pos = *got.outObjectPos;
    SceneObject& neg = *got.outObjectNeg;

    // Each piece has its own animator, on itself.
    EXPECT_NE(pos.GetComponent<Animator>(), nullptr);
    EXPECT_NE(neg.GetComponent<Animator>(), nullptr);
    EXPECT_EQ(pos.GetComponent<Sliceable>(), nullptr);

    // Renderers: the original hidden, the pieces drawing their parts with the cap's material.
    EXPECT_FALSE(boss.skin->IsEnabled());
    EXPECT_FALSE(boss.helmet->IsEnabled());
    auto* skin = pos.Find("Body")->GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(skin, nullptr);
    ASSERT_NE(skin->sharedMesh.Get(), nullptr);
    EXPECT_NE(skin->sharedMesh.Get(), boss.skin->sharedMesh.Get());
    ASSERT_EQ(skin->materials.size(), 2u);
    EXPECT_EQ(skin->materials[1].Name(), "Flesh");
    EXPECT_TRUE(pos.Find("Helmet")->GetComponent<MeshRenderer>()->IsEnabled()); // wholly above
    EXPECT_FALSE(neg.Find("Helmet")->GetComponent<MeshRenderer>()->IsEnabled());

    // Its own skeleton: drawn in the original's pose it sits on the plane; its bone bends it alone.
    ASSERT_EQ(skin->bones.size(), 2u);
    EXPECT_TRUE(skin->bones[1]->IsChildOf(pos));
    Mesh baked;
    skin->BakeMesh(baked);
    EXPECT_NEAR(Lowest(baked) + skin->Owner().Position().y, 0.75f, 1e-3f);
    skin->bones[1]->SetLocalPosition(Vec3(0, 4, 0));
    Mesh bent;
    skin->BakeMesh(bent);
    EXPECT_GT(bent.bounds.Max().y, baked.bounds.Max().y + 0.5f);
    EXPECT_EQ(boss.bone1->LocalPosition(), Vec3(0, 2, 0));

    // Bodies: each piece falls on its own; the original stays where it is.
    auto* body = pos.GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    ASSERT_NE(pos.GetComponent<BoxCollider>(), nullptr);
    ASSERT_NE(neg.GetComponent<Rigidbody>(), nullptr);
    body->SetVelocity(Vec3(3, 0, 0));
    const Vec3 start = pos.Position();
    boss.engine.RunFrames(30);
    EXPECT_GT(pos.Position().x, start.x + 1.0f);
    EXPECT_LT(neg.Position().y, -0.5f);
    EXPECT_EQ(boss.root->Position(), Vec3(0));
}

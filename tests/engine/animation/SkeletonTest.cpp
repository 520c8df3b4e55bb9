#include <gtest/gtest.h>

#include "TestEngine.h"
#include "engine/animation/Skeleton.h"
#include "engine/core/Engine.h"
#include "engine/geometry/Mesh.h"

using namespace engine;

TEST(SkeletonTest, SkinsByWeightedBoneMatricesAgainstTheBindPose) {
    TestEngine engine;
    SceneObject& root = engine.CreateObject("Model");
    SceneObject& upper = engine.CreateObject("Upper", &root);
    SceneObject& lower = engine.CreateObject("Lower", &upper);
    lower.SetLocalPosition({0, 1, 0});
    Skeleton skeleton = Skeleton::FromHierarchy(root);
    ASSERT_EQ(skeleton.BoneCount(), 3u);
    EXPECT_EQ(skeleton.IndexOf("Lower"), 2);

    Mesh mesh;
    mesh.positions = {{0, 1, 0}, {0, 1, 0}, {1, 0, 0}};
    mesh.normals = {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}};
    mesh.boneWeights.resize(3);
    mesh.boneWeights[0] = {{2, 0, 0, 0}, {1, 0, 0, 0}}; // all on Lower
    mesh.boneWeights[1] = {{2, 1, 0, 0}, {0.5f, 0.5f, 0, 0}};
    mesh.boneWeights[2] = {{0, 0, 0, 0}, {1, 0, 0, 0}}; // the root
    // Bind poses: the inverse of each bone's world matrix as it stands now.
    for (size_t i = 0; i < 3; ++i) mesh.bindPoses.push_back(glm::inverse(skeleton.Bone(i)->LocalToWorld()));

    std::vector<Mat4> palette;
    std::vector<Vec3> positions, normals;
    skeleton.ComputePalette(mesh.bindPoses, Mat4(1.0f), palette);
    Skeleton::Skin(mesh, palette, positions, &normals);
    EXPECT_EQ(positions[0], Vec3(0, 1, 0)); // the bind pose gives the mesh back

    lower.SetLocalPosition({0, 3, 0});
    upper.SetLocalRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 0, 1)));
    skeleton.ComputePalette(mesh.bindPoses, Mat4(1.0f), palette);
    Skeleton::Skin(mesh, palette, positions, &normals);
    // Lower now sits at (-3, 0, 0) in world space and is turned 90° with Upper.
    EXPECT_NEAR(glm::distance(positions[0], Vec3(-3, 0, 0)), 0, 1e-5f);
    EXPECT_NEAR(glm::distance(normals[0], Vec3(0, 1, 0)), 0, 1e-5f);
    // Half Lower, half Upper: (-3, 0, 0) and Upper's turn of (0, 1, 0), which is (-1, 0, 0).
    EXPECT_NEAR(glm::distance(positions[1], Vec3(-2, 0, 0)), 0, 1e-5f);
    EXPECT_NEAR(glm::distance(positions[2], Vec3(1, 0, 0)), 0, 1e-5f);
}

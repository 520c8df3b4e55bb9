/*
 * Checks the baked enemies in two ways: by loading what the content build left in the generated
 * folder, and by running the converter program itself once. The fixture makes an engine over the
 * source and generated content roots, and its tests fetch animations by name from the asset
 * catalogue, compare frames and vertex centres, and instantiate the red enemy's template and cut
 * it. The last test needs no engine: it runs the converter into a temporary folder and looks at
 * its exit code, output and one baked file.
 */
#include <gtest/gtest.h>

#include "GameTestEngine.h"
#include "MeshAnimator/MeshAnimation.h"
#include "MeshAnimator/MeshAnimator.h"
#include "RegisterComponents.h"
#include "Runtime/CutableSystem/CutableCharacter.h"
#include "TestSupport.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/AssetCatalogue.h"
#include "engine/physics/Rigidbody.h"

// The build bakes the enemies into the generated content folder; these check what it made.
namespace {

using MeshAnimator::MeshAnimation;

// The log capture is declared before the engine, so it is there while the engine is made and
// outlives it. The modules and game types are registered in the constructor body before the engine
// exists, which is why the engine is held by pointer and not built as a plain member.
struct BakedEnemiesTest : ::testing::Test {
    engine::LogCapture log;
    std::unique_ptr<GameTestEngine> engine;
    BakedEnemiesTest() {
        engine::RegisterModules(engine::AllModules());
        RegisterGameTypes();
        engine::EngineSettings settings;
        settings.contentRoots = {BW_SOURCE_CONTENT_DIR, BW_GENERATED_CONTENT_DIR};
        engine = std::make_unique<GameTestEngine>(settings, std::vector{engine::physics::Module()});
    }
    std::shared_ptr<MeshAnimation> Load(const std::string& name) {
        return engine->System<engine::AssetCatalogue>().Get<MeshAnimation>(name);
    }
    // The plain average of the vertex positions, so densely modelled parts weigh more than sparse
    // ones. That is enough to compare frames of one animation. A mesh without vertices gives NaN,
    // which fails the comparisons made with it.
    static engine::Vec3 Centre(const engine::Mesh& mesh) {
        engine::Vec3 sum(0);
        for (const auto& p : mesh.positions) sum += p;
        return sum / static_cast<float>(mesh.positions.size());
    }
};

TEST_F(BakedEnemiesTest, EveryColourHasAnIdleAndThreeCutAnimationsPerHalfOfThirtyMovingFrames) {
    for (const char* colour :
         {"Red", "Purple", "Orange", "Blue", "Green", "Pink", "Teal", "Yellow", "Magenta", "Crimson"}) {
        for (const char* suffix :
             {"Idle", "UpperLeft", "UpperCenter", "UpperRight", "LowerLeft", "LowerCenter", "LowerRight"}) {
            const std::string name = std::string("Enemy") + colour + "_" + suffix;
            auto animation = Load(name);
            ASSERT_TRUE(animation) << name;
            // Stops the test before frame 29 is read from an animation that is too short.
            ASSERT_EQ(animation->FrameCount(), 30) << name;
            const engine::Mesh& first = *(*animation)[0];
            const engine::Mesh& last = *(*animation)[29];
            EXPECT_TRUE(first.Check()) << name;
            EXPECT_EQ(first.colors.size(), first.VertexCount()) << name;
            // Compares with a frame inside the clip, because an idle loop ends close to where it
            // began.
            EXPECT_NE(first.positions, (*animation)[10]->positions) << name << " does not move";
            if (std::string(suffix) != "Idle") { EXPECT_NE(first.positions, last.positions) << name; }
        }
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << testing::PrintToString(log.Lines());
}

TEST_F(BakedEnemiesTest, LeftAndRightCutsTopplesTheUpperHalfToOppositeSidesAndTheCentreBackwards) {
    const auto left = Load("EnemyRed_UpperLeft"), centre = Load("EnemyRed_UpperCenter"),
               right = Load("EnemyRed_UpperRight");
    ASSERT_TRUE(left && centre && right);
    // Sideways travel from the first frame to the last. Shifts of -0.30 and 0.31 would pass: their
    // product is negative and -0.30 is within 0.02 of -0.31. Which side is negative is left open.
    const float leftShift = Centre(*(*left)[29]).x - Centre(*(*left)[0]).x;
    const float rightShift = Centre(*(*right)[29]).x - Centre(*(*right)[0]).x;
    EXPECT_GT(std::abs(leftShift), 0.1f);
    EXPECT_LT(leftShift * rightShift, 0.0f) << "left " << leftShift << " right " << rightShift;
    EXPECT_NEAR(leftShift, -rightShift, 0.02f) << "the sides mirror each other";
    EXPECT_GT(Centre(*(*centre)[29]).z - Centre(*(*centre)[0]).z, 0.1f)
        << "a centre cut knocks it away from the runner";
    // The idle loops: its first frame follows its last smoothly (frame 30 would be frame 0 again).
    const auto idle = Load("EnemyRed_Idle");
    EXPECT_LT(glm::length(Centre(*(*idle)[29]) - Centre(*(*idle)[0])), 0.01f);
}

TEST_F(BakedEnemiesTest, TheTemplateHasTheWholeBodyPlayingAndTwoInactiveHalvesWithTheirPlayers) {
    engine::SceneObject* enemy = engine->InstantiateTemplate("EnemyRed");
    ASSERT_NE(enemy, nullptr) << testing::PrintToString(log.Lines());
    engine->RunFrames(2);
    auto* full = enemy->Find("Full");
    auto* upper = enemy->Find("Upper");
    auto* lower = enemy->Find("Lower");
    auto* hit = enemy->Find("Hit");
    ASSERT_TRUE(full && upper && lower && hit);
    EXPECT_TRUE(full->ActiveSelf());
    EXPECT_FALSE(upper->ActiveSelf());
    EXPECT_FALSE(lower->ActiveSelf());
    auto* player = full->GetComponent<MeshAnimator::MeshAnimator>();
    ASSERT_NE(player, nullptr);
    // Compares addresses, so it relies on the catalogue handing out the same object for a repeated
    // name.
    EXPECT_EQ(player->MeshAnimation(), Load("EnemyRed_Idle").get());
    EXPECT_NE(player->Renderer(), nullptr);
    EXPECT_GE(player->CurrentFrame(), 0);
    for (auto* half : {upper, lower}) {
        auto* p = half->GetComponent<MeshAnimator::MeshAnimator>();
        ASSERT_NE(p, nullptr);
        EXPECT_NE(p->MeshFilter(), nullptr);
        EXPECT_NE(p->Renderer(), nullptr);
        EXPECT_NE(half->GetComponent<engine::Rigidbody>(), nullptr) << half->Name();
    }
    // Asks by the base type, so the test does not pin down which component sits there.
    EXPECT_NE(hit->GetComponent<engine::Component>(), nullptr);
    // Covers instantiation and the two frames; the cut below comes after this check.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << testing::PrintToString(log.Lines());

    // The enemy stands on its soft shadow, which goes with the whole body when it is cut.
    auto* shadow = enemy->Find("Full/Shadow");
    ASSERT_NE(shadow, nullptr);
    EXPECT_TRUE(shadow->ActiveInHierarchy());
    auto* cutable = enemy->GetComponent<Bladeway::Runtime::CutableSystem::CutableCharacter>();
    ASSERT_NE(cutable, nullptr);
    cutable->Cut(Bladeway::Runtime::CutableSystem::CutableCharacter::AttackSide::Left, true);
    EXPECT_FALSE(shadow->ActiveInHierarchy()) << "a shadow left on the course where the enemy stood";
}

} // namespace

// The build runs the converter for every build of the content: its log is one progress line a
// file on stdout and nothing on stderr (no warning about the animator it drives itself).
TEST(MeshAnimatorConverterRun, BakesWithoutWarnings) {
    // A folder of its own keeps this run from touching the generated content the other tests read.
    test::TempDir out;
    const auto run = test::RunProgram(test::MeshAnimatorConverterExe(), {"--out", out.Path()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out.find("AnimationSystem"), std::string::npos) << run.out;
    EXPECT_FALSE(test::ReadFile(out.File("EnemyRed_Idle.meshanim")).empty());
}

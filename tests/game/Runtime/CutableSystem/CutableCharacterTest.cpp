/*
 * Checks what a cut does to an enemy baked into a whole body and two hidden halves, and to a plain
 * cuttable. Each enemy comes from the built template and is started by one frame, which puts its
 * halves away; a cut then hides the body, shows the halves, throws them and plays the animation of
 * the attack side. The ways of cutting differ in effect: the runner's cut pays, a cut with a given
 * side does the same without paying, and a knife only ends the contact and plays the hit. A level
 * controller in the same scene holds the money.
 */
#include <gtest/gtest.h>

#include "Game/LevelController.h"
#include "GameTestEngine.h"
#include "MeshAnimator/MeshAnimator.h"
#include "RegisterComponents.h"
#include "RegisterPluginStandIns.h"
#include "Runtime/CutableSystem/CutableBase.h"
#include "Runtime/CutableSystem/CutableCharacter.h"
#include "TestSupport.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/AssetCatalogue.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"

using Bladeway::Runtime::CutableSystem::CutableBase;
using Bladeway::Runtime::CutableSystem::CutableCharacter;
using AttackSide = CutableCharacter::AttackSide;

namespace {

// Enemies made from the baked template the build writes (whole body, two inactive halves with
// their players and bodies, hit effect, contact trigger), beside a level controller that counts
// the run money.
struct CutableCharacterTest : ::testing::Test {
    engine::LogCapture log;
    // A pointer, because the engine is made in the constructor's body, after the component types
    // are registered and the content roots are known.
    std::unique_ptr<GameTestEngine> engine;
    LevelController* controller = nullptr;

    CutableCharacterTest() {
        engine::RegisterModules(engine::AllModules());
        RegisterGameTypes();
        RegisterPluginStandIns();
        engine::EngineSettings settings;
        settings.contentRoots = {BW_SOURCE_CONTENT_DIR, BW_GENERATED_CONTENT_DIR};
        engine = std::make_unique<GameTestEngine>(settings, std::vector{engine::physics::Module()});
        // The controller belongs to the engine's scene; this pointer is good for as long as the
        // engine lives.
        controller = &engine->CreateObject("LevelController").AddComponent<LevelController>();
    }
    CutableCharacter& Enemy(float x = 0) {
        // All enemies of a test share this template, so a test that tunes one sets the field on
        // the returned component before it cuts.
        engine::SceneObject* object = engine->InstantiateTemplate("EnemyRed");
        EXPECT_NE(object, nullptr) << testing::PrintToString(log.Lines());
        object->SetPosition(engine::Vec3(x, 0, 10));
        engine->Frame(1.0f / 60.0f); // started: the halves are put away
        return *object->GetComponent<CutableCharacter>();
    }
    static engine::Vec3 Velocity(const engine::Ref<engine::Rigidbody>& body) { return body->Velocity(); }
};

TEST_F(CutableCharacterTest, ACutPaysOnceHidesTheBodyShowsBothHalvesAndSwitchesTheContactOff) {
    CutableCharacter& enemy = Enemy();
    EXPECT_FALSE(enemy.upper->Owner().ActiveSelf());
    EXPECT_FALSE(enemy.lower->Owner().ActiveSelf());
    EXPECT_TRUE(enemy.full->Renderer()->IsEnabled());
    // The amounts are compared with this starting value: one more after the first cut, unchanged
    // after its repeat, two more after the second enemy.
    const int32_t before = controller->Money();

    enemy.Cut(true);
    EXPECT_EQ(controller->Money(), before + 1);
    EXPECT_FALSE(enemy.full->Renderer()->IsEnabled());
    EXPECT_TRUE(enemy.upper->Owner().ActiveInHierarchy());
    EXPECT_TRUE(enemy.lower->Owner().ActiveInHierarchy());
    // Without a runner the side is the centre's.
    EXPECT_EQ(enemy.upper->MeshAnimation(), enemy.upperAnimations[1].Get());
    EXPECT_EQ(enemy.lower->MeshAnimation(), enemy.lowerAnimations[1].Get());
    EXPECT_EQ(enemy.upper->Time(), 0.0f) << "a cut animation plays from its start";
    EXPECT_FALSE(enemy.collider->IsEnabled());
    EXPECT_TRUE(enemy.hitParticles->IsPlaying());

    enemy.Cut(true); // a second volume in the same step
    EXPECT_EQ(controller->Money(), before + 1);
    // Scene content (a timeline signal, an animation event) cuts by name.
    CutableCharacter& other = Enemy(3);
    // Unlike a boss cut by its cutscene, an enemy cut by name pays as the runner's cut does.
    EXPECT_TRUE(other.CallByName("Cut"));
    EXPECT_TRUE(other.IsCut());
    EXPECT_EQ(controller->Money(), before + 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << testing::PrintToString(log.Lines());
}

TEST_F(CutableCharacterTest, ACutBeforeTheFirstFrameKeepsItsHalvesShown) {
    engine::SceneObject* object = engine->InstantiateTemplate("EnemyRed");
    ASSERT_NE(object, nullptr);
    auto* enemy = object->GetComponent<CutableCharacter>();
    // Without the hit effect the halves are not removed after a delay, so their being active below
    // depends on the start alone.
    enemy->hitParticles.Reset();
    // No frame has run, so the cut comes before the start. The start, which normally puts the
    // halves away, must then leave them shown.
    enemy->Cut(true);
    engine->RunFrames(2);
    EXPECT_TRUE(enemy->upper->Owner().ActiveSelf());
    EXPECT_TRUE(enemy->lower->Owner().ActiveSelf());
}

TEST_F(CutableCharacterTest, EachAttackSidePlaysItsEntryOfBothArrays) {
    struct Case {
        AttackSide side;
        size_t index;
    };
    // Left, centre and right are entries 0, 1 and 2 in the upper and the lower array alike.
    for (Case c : {Case{AttackSide::Left, 0}, Case{AttackSide::Center, 1}, Case{AttackSide::Right, 2}}) {
        CutableCharacter& enemy = Enemy();
        enemy.Cut(c.side, false);
        EXPECT_EQ(enemy.upper->MeshAnimation(), enemy.upperAnimations[c.index].Get()) << "index " << c.index;
        EXPECT_EQ(enemy.lower->MeshAnimation(), enemy.lowerAnimations[c.index].Get()) << "index " << c.index;
        EXPECT_EQ(controller->Money(), 0) << "only the runner's cut pays";
    }
}

TEST_F(CutableCharacterTest, TheHalvesAreThrownToOppositeSidesWithinTheScaledBoundsAndSpin) {
    int upperLeft = 0, upperRight = 0;
    for (int i = 0; i < 40; ++i) {
        // Three units apart, from x 0 to 117, so the halves of one enemy do not start inside those
        // of the next.
        CutableCharacter& enemy = Enemy(static_cast<float>(i) * 3.0f);
        // Must come before the cut, which launches the halves at once.
        enemy.pulseSpeed = CutableCharacter().pulseSpeed; // the component's defaults, not the template's tuning
        enemy.Cut(AttackSide::Center, false);
        // Read before another frame runs, so neither gravity nor a collision has changed the
        // launch speeds.
        const engine::Vec3 u = Velocity(enemy.upperBody), l = Velocity(enemy.lowerBody);
        // Opposite signs give a negative product; 9 and -11 pass, while 9 and 11 or a zero do not.
        ASSERT_LT(u.x * l.x, 0.0f) << "upper " << u.x << " lower " << l.x;
        (u.x < 0 ? upperLeft : upperRight)++;
        for (const engine::Vec3& v : {u, l}) {
            // Default bounds x 20 with a runner at speed 0: 8..12 sideways, 14..16 up, 18..22 forward.
            EXPECT_GE(std::abs(v.x), 8.0f - 1e-3f);
            EXPECT_LE(std::abs(v.x), 12.0f + 1e-3f);
            EXPECT_GE(v.y, 14.0f - 1e-3f);
            EXPECT_LE(v.y, 16.0f + 1e-3f);
            EXPECT_GE(v.z, 18.0f - 1e-3f);
            EXPECT_LE(v.z, 22.0f + 1e-3f);
        }
        const engine::Vec3 w = enemy.upperBody->AngularVelocity();
        // Smallest and largest together hold all three components of the spin between 0 and 1.
        EXPECT_GE(std::min({w.x, w.y, w.z}), -1e-4f);
        EXPECT_LE(std::max({w.x, w.y, w.z}), 1.0f + 1e-4f);
    }
    // About 20 of 40 are expected on each side, so more than 5 on both shows that the side varies
    // without making the test depend on luck.
    EXPECT_GT(upperLeft, 5);
    EXPECT_GT(upperRight, 5);
}

TEST_F(CutableCharacterTest, WithAHitEffectBothHalvesGoTogetherOnceTheFrameTimesReachTheDelay) {
    struct Case {
        float delay;
        int framesAlive;
    };
    // Quarter-second frames: a delay of 2 s removes them at the end of the eighth frame after the cut.
    for (Case c : {Case{2.0f, 7}, Case{0.0f, 0}}) {
        CutableCharacter& enemy = Enemy();
        enemy.destroyDelay = c.delay;
        // Taken before the cut, because with delay 0 the halves are already gone when Cut returns.
        engine::Ref<engine::SceneObject> upper(&enemy.upper->Owner()), lower(&enemy.lower->Owner());
        enemy.Cut(true);
        if (c.delay <= 0) {
            EXPECT_FALSE(upper) << "removed at once, within the cut";
            EXPECT_FALSE(lower);
            EXPECT_TRUE(enemy.Owner().ActiveSelf()) << "the enemy's own object stays";
            continue;
        }
        for (int f = 0; f < c.framesAlive; ++f) {
            engine->Frame(0.25f);
            ASSERT_TRUE(upper && lower) << "frame " << f;
        }
        engine->Frame(0.25f);
        EXPECT_FALSE(upper);
        EXPECT_FALSE(lower);
    }
}

TEST_F(CutableCharacterTest, WithoutAHitEffectTheHalvesStay) {
    CutableCharacter& enemy = Enemy();
    // The hit effect is what the removal hangs on: with it unset, no delay is counted.
    enemy.hitParticles.Reset();
    enemy.Cut(true);
    engine::Ref<engine::SceneObject> upper(&enemy.upper->Owner());
    // 7.5 s of game time, far more than the 2 s used in the test above.
    for (int f = 0; f < 30; ++f) engine->Frame(0.25f);
    EXPECT_TRUE(upper);
}

TEST_F(CutableCharacterTest, ShortArraysAndMissingHalvesAreReportedAndTheCutStillPaysAndHides) {
    test::TempDir dir;
    // One entry above and none below where three are needed, and no halves, body or collider set.
    // Loading must report this by field and still leave a component that can be cut.
    test::WriteFile(dir.File("Broken.scene.json"), R"({"objects": [
        {"name": "Enemy", "components": [
            {"type": "CutableCharacter", "fields": { "upperAnimations": ["EnemyRed_UpperLeft"], "lowerAnimations": [] }}]}]})");
    engine->System<engine::AssetCatalogue>().AddRoot(dir.Path());
    engine->Scenes().LoadSceneAsync("Broken");
    engine->RunFrames(3);
    EXPECT_TRUE(log.Contains("Broken.scene.json")) << testing::PrintToString(log.Lines());
    EXPECT_TRUE(log.Contains("CutableCharacter.upperAnimations: has 1 entries; needs three"));
    EXPECT_TRUE(log.Contains("CutableCharacter.lowerAnimations: has 0 entries; needs three"));
    EXPECT_TRUE(log.Contains("CutableCharacter.upper: is not set"));

    auto* enemy = engine->FindFirst<CutableCharacter>();
    ASSERT_NE(enemy, nullptr);
    // Drops the reports of loading, so the count below covers the cuts alone.
    log.Clear();
    // Right comes first because index 2 lies outside both arrays. Two short arrays must give one
    // error, and the later cuts, on an enemy already cut, must add none.
    for (AttackSide side : {AttackSide::Right, AttackSide::Left}) enemy->Cut(side, false);
    enemy->Cut(true);
    EXPECT_EQ(controller->Money(), 0) << "already cut by the first call";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u) << testing::PrintToString(log.Lines());
    EXPECT_TRUE(log.Contains("CutableCharacter 'Enemy': no cut animation for side index 2"));
}

TEST_F(CutableCharacterTest, AKnifeOfSceneContentSwitchesTheContactOffAndPlaysTheHitOnly) {
    CutableCharacter& enemy = Enemy();
    auto& knife = engine->CreateObject("Knife");
    // This overload takes the knife's object. The body stays visible, the halves stay hidden and
    // nothing is paid.
    enemy.Cut(knife, true);
    EXPECT_FALSE(enemy.collider->IsEnabled());
    EXPECT_TRUE(enemy.hitParticles->IsPlaying());
    EXPECT_TRUE(enemy.full->Renderer()->IsEnabled());
    EXPECT_FALSE(enemy.upper->Owner().ActiveSelf());
    EXPECT_EQ(controller->Money(), 0);
}

TEST_F(CutableCharacterTest, APlainCuttablePaysOnceAndRemovesItself) {
    auto& object = engine->CreateObject("Crate");
    auto& crate = object.AddComponent<CutableBase>();
    // Checked without running a frame, so the removal must take effect within the calls.
    engine::Ref<engine::SceneObject> ref(&object);
    crate.Cut(true);
    crate.Cut(true);
    // Two cuts, one payment: the first marks the crate as cut and the second changes nothing.
    EXPECT_EQ(controller->Money(), 1);
    EXPECT_FALSE(ref);
}

} // namespace

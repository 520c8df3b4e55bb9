/*
 * Follows a boss from the cut to the two pieces that fly off, die and are removed. Tests on the
 * generated template take the whole path: the cutscene hook or a contact cuts the boss, the attack
 * side picks a knife, the slicer works on the next frame and its result launches the pieces. Tests
 * of the launch itself use a bare boss and hand-made pieces and pass the result straight to
 * SliceHandler, so no slicer is needed. Both kinds share the runner's speed, the level
 * controller's money, the captured log and the random stream named boss.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>

#include "../CharacterSystem/RunnerFixture.h"
#include "Game/GameManager.h"
#include "RegisterComponents.h"
#include "RegisterPluginStandIns.h"
#include "Runtime/CutableSystem/BossAnimatorController.h"
#include "Runtime/CutableSystem/CutableBoss.h"
#include "TestEngine.h"
#include "TestSupport.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/io/AssetCatalogue.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"

using Bladeway::Runtime::CutableSystem::BossAnimatorController;
using Bladeway::Runtime::CutableSystem::CutableBoss;
using AttackSide = CutableBoss::AttackSide;

namespace {

// A runner standing in a level beside the level controller (RunnerFixture), with the game's
// content, so the generated Boss<Colour> templates load, and the animation systems running.
struct CutableBossTest : runner_test::RunnerFixture {
    CutableBossTest() {
        // Content names components by type, so the types must be registered before a template or
        // scene is read. Physics is absent from the Assemble list below because the base fixture's
        // engine was already made with it.
        engine::RegisterModules(engine::AllModules());
        RegisterGameTypes();
        RegisterPluginStandIns();
        engine.System<engine::AssetCatalogue>().AddRoot(BW_SOURCE_CONTENT_DIR);
        engine.System<engine::AssetCatalogue>().AddRoot(BW_GENERATED_CONTENT_DIR);
        engine::Assemble(engine, {engine::animation::Module(), engine::camerarig::Module(), engine::timeline::Module(),
                                  engine::slicing::Module()});
        // Set before Activate(), so the level already has its runner when it starts.
        level->characterController = engine::Ref<runner_test::Character>(character);
        Activate();
        engine.RunFrames(1);
        quiet.Clear(); // the level's own reports about the cutscene it lacks
    }

    // A boss from the generated template, started.
    CutableBoss& Boss(const std::string& name = "BossRed", float x = 0) {
        engine::SceneObject* object = engine.InstantiateTemplate(name);
        EXPECT_NE(object, nullptr) << testing::PrintToString(quiet.Lines());
        // The function returns a reference and so has nothing to give back here; the expectation
        // above only records the failure, and the exception ends the test.
        if (!object) throw std::runtime_error("no boss");
        // Ahead of the runner at the origin, and beyond its reach in these few frames, so a cut
        // comes from the test and not from a contact.
        object->SetPosition(engine::Vec3(x, 0, 20));
        // One frame lets the components start; the ids of the named states are ready after it.
        engine.Frame(1.0f / 60.0f);
        return *object->GetComponent<CutableBoss>();
    }

    // Two hand-made pieces for the slice handler: each a body (on a child, as the handler must
    // also find it there) and an animator with the death state.
    struct Pieces {
        // Plain pointers that do not notice removal. A test that waits for the pieces to go takes
        // a Ref to each before it calls the handler.
        engine::SceneObject* neg;
        engine::SceneObject* pos;
        engine::SliceResult Result(bool sliced = true) const {
            return {sliced, engine::Ref<engine::SceneObject>(neg), engine::Ref<engine::SceneObject>(pos)};
        }
        // Null for pieces made without bodies.
        engine::Rigidbody* Body(engine::SceneObject* piece) const {
            return piece->GetComponentInChildren<engine::Rigidbody>();
        }
    };
    Pieces MakePieces(bool bodies = true) {
        Pieces p{};
        // The pieces stand at x -30 and 30 and y 50, clear of each other, of the runner and of the
        // floor, which spans x -20 to 20 with its top at 0.
        for (engine::SceneObject** piece : {&p.neg, &p.pos}) {
            *piece = &engine.CreateObject(piece == &p.neg ? "Neg" : "Pos");
            (*piece)->SetPosition({piece == &p.neg ? -30.0f : 30.0f, 50, 0});
            auto& animator = (*piece)->AddComponent<engine::Animator>();
            animator.controller = engine::AssetRef<engine::AnimatorController>(runner_test::RunnerStates());
            if (bodies) {
                auto& child = engine.CreateObject("Body", *piece);
                // Without gravity the velocity read back is what the handler gave, even after
                // frames have run.
                child.AddComponent<engine::Rigidbody>().useGravity = false;
                child.AddComponent<engine::BoxCollider>();
            }
        }
        return p;
    }
    // A piece the slicer made of a boss: "_neg" or "_pos".
    // A piece of the boss's sliced figure (the slicer's object, named with the suffix).
    static engine::SceneObject* Piece(const CutableBoss& boss, const char* suffix) {
        // The pieces are named after the slicer's object; with the slicer unset the boss's own
        // name is used instead. The lookup covers the whole scene, so pieces left by an earlier
        // boss of the same name would be found too.
        const engine::SceneObject& sliced = boss.slicer ? boss.slicer->Owner() : boss.Owner();
        return boss.Owner().OwnerScene()->FindObject(sliced.Name() + suffix);
    }
    // A boss of code without any designer data but the state names; its pieces stay.
    CutableBoss& Bare() {
        auto& boss = engine.CreateObject("Bare").AddComponent<CutableBoss>();
        // Both fields are set before the frame below, which starts the boss.
        boss.deathStateName = "Fury"; // a state of RunnerStates()
        boss.destroyParts = false;    // the pieces stay to be looked at
        engine.Frame(1.0f / 60.0f);
        return boss;
    }
    // The first draw the boss's launch will make, read from a copy of its stream.
    static float NextLaunchDraw() {
        // The copy advances while the stream itself does not, so the handler will draw this same
        // value. Call it directly before SliceHandler: a draw from the stream in between would
        // make the prediction wrong.
        engine::Random copy = engine::Random::Stream("boss");
        return copy.Value();
    }
    void RunnerAtSpeed() {
        GameManager::LevelStarted().Raise(0);
        // A static setting, so it stays changed after this helper returns; a single tick of the
        // same length then brings the runner above speed 0.
        engine::Time::SetFixedDeltaTime(0.25f);
        character->PhysicsTick(0.25f);
        // A failed ASSERT leaves this helper only, and the calling test goes on.
        ASSERT_GT(character->CurrentSpeed(), 0.0f);
    }
};

TEST_F(CutableBossTest, TheGeneratedBossFallsApartInTwoLaunchedPiecesThatDieAndGo) {
    CutableBoss& boss = Boss();
    EXPECT_EQ(quiet.Count(engine::LogLevel::Error), 0u) << testing::PrintToString(quiet.Lines());
    // The ids are hashes of the state names given in the template.
    EXPECT_EQ(boss.deathStateId, engine::Animator::StringToHash("Death"));
    EXPECT_EQ(boss.idleStateId, engine::Animator::StringToHash("Idle"));
    auto* hook = boss.Owner().GetComponent<BossAnimatorController>();
    ASSERT_NE(hook, nullptr);

    std::vector<engine::SceneObject*> pieces;
    ASSERT_TRUE(hook->CallByName("Cut")) << "the cutscene's signal reaches the hook by name";
    // These effects come within the call itself; only the slicing waits for the next frame.
    EXPECT_TRUE(boss.IsCut());
    EXPECT_FALSE(boss.collider->IsEnabled());
    EXPECT_TRUE(boss.hitParticles->IsPlaying());
    engine.Frame(1.0f / 60.0f); // the slicer's turn delivers the result
    for (const char* name : {"_neg", "_pos"}) {
        engine::SceneObject* piece = Piece(boss, name);
        ASSERT_NE(piece, nullptr) << name;
        pieces.push_back(piece);
        auto* body = piece->GetComponentInChildren<engine::Rigidbody>();
        ASSERT_NE(body, nullptr) << name;
        EXPECT_GT(body->Velocity().y, 0.0f) << name << " is thrown up";
        EXPECT_GT(body->Velocity().z, 0.0f) << name << " is thrown away from the runner";
        const auto* animator = piece->GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr) << name;
        // Right after the cut the piece may still be fading, and then the death state is the next
        // one and not the current one.
        const bool dying = animator->IsInTransition(0) ? animator->GetNextAnimatorStateInfo(0).IsName("Death")
                                                       : animator->GetCurrentAnimatorStateInfo(0).IsName("Death");
        EXPECT_TRUE(dying) << name << " cross-fades to the death state";
    }
    const float negX = pieces[0]->GetComponentInChildren<engine::Rigidbody>()->Velocity().x;
    const float posX = pieces[1]->GetComponentInChildren<engine::Rigidbody>()->Velocity().x;
    // The product is negative only if one speed is below zero and the other above it, whichever
    // way the draw fell.
    EXPECT_LT(negX * posX, 0.0f) << "to opposite sides";
    EXPECT_FALSE(boss.Owner().GetComponentInChildren<engine::SkinnedMeshRenderer>()->IsEnabled())
        << "the whole body is hidden";

    // Taken while the pieces exist; a Ref turns false once its object is removed, where the plain
    // pointers would say nothing.
    engine::Ref<engine::SceneObject> neg(pieces[0]), pos(pieces[1]);
    for (int f = 0; f < 9; ++f) engine.Frame(0.25f); // 2.25 s of the template's 2.5
    EXPECT_TRUE(neg && pos);
    // The tenth quarter-second frame brings the total to 2.5 s, and both pieces go in it.
    engine.Frame(0.25f);
    EXPECT_FALSE(neg);
    EXPECT_FALSE(pos);
    EXPECT_EQ(quiet.Count(engine::LogLevel::Error), 0u) << testing::PrintToString(quiet.Lines());
    EXPECT_EQ(quiet.Count(engine::LogLevel::Warning), 0u) << testing::PrintToString(quiet.Lines());
}

TEST_F(CutableBossTest, EachSideCutsAlongItsKnifeOfTheOddTable) {
    // Left -> leftKnife, Center -> rightKnife, Right -> centerKnife. The case's knife alone stays
    // on the boss; the others are moved so high that their planes miss it: only the right choice
    // makes pieces.
    struct Case {
        AttackSide side;
        const char* knife;
    };
    const Case cases[] = {
        {AttackSide::Left, "KnifeLeft"}, {AttackSide::Center, "KnifeRight"}, {AttackSide::Right, "KnifeCenter"}};
    float x = 0;
    // Nine combinations of side and remaining knife, of which three must slice. The other six show
    // that the side does not fall back to another knife.
    for (const Case& c : cases)
        for (const char* kept : {"KnifeLeft", "KnifeRight", "KnifeCenter"}) {
            // The bosses stand at x 10, 20 and so on up to 90, so the pieces of one do not get in
            // the way of the next.
            CutableBoss& boss = Boss("BossRed", x += 10);
            for (const char* knife : {"KnifeLeft", "KnifeRight", "KnifeCenter"})
                if (std::string(knife) != kept) boss.Owner().Find(knife)->SetLocalPosition({0, 500, 0});
            auto* hook = boss.Owner().GetComponent<BossAnimatorController>();
            // The hook's side decides the knife, so it must be set before Cut().
            hook->attackSide = c.side;
            hook->Cut();
            engine.Frame(1.0f / 60.0f);
            // Comparing the two truths checks both directions: a slice with the matching knife and
            // none with either of the others.
            EXPECT_EQ(boss.slicer->WasSliced(), std::string(c.knife) == kept)
                << "side " << static_cast<int>(c.side) << " with only " << kept << " in place";
        }
    EXPECT_EQ(quiet.Count(engine::LogLevel::Error), 0u) << testing::PrintToString(quiet.Lines());
}

TEST_F(CutableBossTest, ThePositivePieceLiesWhereCrossOfMoveAndBladePoints) {
    // The centre knife's blade runs along +X and it moves along +Z: the normal cross(move, blade)
    // points up, so the positive piece is the upper one.
    CutableBoss& boss = Boss();
    // This overload takes the knife directly and passes by the choice of side. Move (0, 0, 1)
    // crossed with blade (1, 0, 0) is (0, 1, 0); swapping the operands would turn the normal down
    // and exchange the pieces.
    boss.Cut(*boss.centerKnife, true);
    engine.Frame(1.0f / 60.0f);
    auto* neg = Piece(boss, "_neg");
    auto* pos = Piece(boss, "_pos");
    ASSERT_TRUE(neg && pos);
    EXPECT_GT(pos->GetComponent<engine::BoxCollider>()->center.y, neg->GetComponent<engine::BoxCollider>()->center.y);
    EXPECT_EQ(levelController->Money(), 0) << "a knife's cut pays nothing";
}

TEST_F(CutableBossTest, ThePiecesFlyToOppositeSidesByTheDrawWithinTheScaledBounds) {
    // Default bounds x pulseSpeed 20, runner at speed 0: 8..12 sideways, 14..16 up, 18..22 forward.
    CutableBoss& boss = Bare();
    int negLeft = 0, negRight = 0;
    for (int i = 0; i < 40; ++i) {
        // No frame runs inside this loop, so forty pairs made at the same two places never get to
        // collide, and each velocity is exactly the launch.
        Pieces p = MakePieces();
        // Must stay right before the handler, whose first draw it foretells.
        const float r = NextLaunchDraw();
        boss.SliceHandler(p.Result());
        const engine::Vec3 n = p.Body(p.neg)->Velocity(), q = p.Body(p.pos)->Velocity();
        // Comparing two booleans tests both directions at once: r 0.3 must send the negative piece
        // to -x, and r 0.5 must send it to +x.
        ASSERT_EQ(n.x < 0, r < 0.5f) << "r " << r << ": the negative piece goes to -x exactly when r < 0.5";
        ASSERT_EQ(q.x > 0, r < 0.5f) << "r " << r;
        (r < 0.5f ? negLeft : negRight)++;
        for (const engine::Vec3& v : {n, q}) {
            // Taken back through the factor 20, the bounds are 0.4 to 0.6 sideways, 0.7 to 0.8 up
            // and 0.9 to 1.1 forward. The small margin allows for rounding.
            EXPECT_GE(std::abs(v.x), 8.0f - 1e-3f);
            EXPECT_LE(std::abs(v.x), 12.0f + 1e-3f);
            EXPECT_GE(v.y, 14.0f - 1e-3f);
            EXPECT_LE(v.y, 16.0f + 1e-3f);
            EXPECT_GE(v.z, 18.0f - 1e-3f);
            EXPECT_LE(v.z, 22.0f + 1e-3f);
        }
        const engine::Vec3 w = p.Body(p.pos)->AngularVelocity();
        // The smallest and the largest component together show that all three lie between 0 and 1.
        EXPECT_GE(std::min({w.x, w.y, w.z}), -1e-4f);
        EXPECT_LE(std::max({w.x, w.y, w.z}), 1.0f + 1e-4f);
        EXPECT_TRUE(p.neg->GetComponent<engine::Animator>()->IsInTransition(0)) << "cross-fading to the death state";
    }
    // An even draw gives about 20 of 40 to each side; more than 5 on both rules out a fixed side
    // without asking for an exact split.
    EXPECT_GT(negLeft, 5);
    EXPECT_GT(negRight, 5);
}

TEST_F(CutableBossTest, TheRunnersSpeedIsAddedAlongWorldForward) {
    CutableBoss& boss = Bare();
    boss.minVelocity.z = boss.maxVelocity.z = 0; // only the runner's term is left forward
    struct Case {
        bool running;
    };
    // The standing case comes first because nothing here stops the runner once RunnerAtSpeed() has
    // been called. Standing, the expected forward speed is 0.
    for (Case c : {Case{false}, Case{true}}) {
        if (c.running) RunnerAtSpeed();
        Pieces p = MakePieces();
        boss.SliceHandler(p.Result());
        for (engine::SceneObject* piece : {p.neg, p.pos})
            EXPECT_FLOAT_EQ(p.Body(piece)->Velocity().z, character->CurrentSpeed()) << "running " << c.running;
    }
}

TEST_F(CutableBossTest, PiecesGoAfterTheDelayOnlyWhenDestroyPartsIsSet) {
    struct Case {
        bool destroyParts;
        float delay;
        int framesAlive;
    };
    // Quarter-second frames: a delay of 1 s removes them at the end of the fourth frame.
    for (Case c : {Case{true, 0.0f, 0}, Case{true, 1.0f, 3}, Case{false, 0.0f, 40}}) {
        CutableBoss& boss = Bare();
        boss.destroyParts = c.destroyParts;
        boss.destroyDelay = c.delay;
        Pieces p = MakePieces();
        // Needed before the handler runs, since with delay 0 the pieces do not outlive the call.
        engine::Ref<engine::SceneObject> neg(p.neg), pos(p.pos);
        boss.SliceHandler(p.Result());
        for (int f = 0; f < c.framesAlive; ++f) {
            ASSERT_TRUE(neg && pos) << "frame " << f << " destroyParts " << c.destroyParts;
            engine.Frame(0.25f);
        }
        // The one extra frame that reaches the delay; the other two cases have nothing to wait
        // for.
        if (c.destroyParts && c.delay > 0) {
            ASSERT_TRUE(neg && pos);
            engine.Frame(0.25f);
        }
        EXPECT_EQ(static_cast<bool>(neg), !c.destroyParts) << "delay " << c.delay;
        EXPECT_EQ(static_cast<bool>(pos), !c.destroyParts) << "delay " << c.delay;
    }
}

TEST_F(CutableBossTest, AResultThatDidNotCutAndPiecesWithoutBodiesAreLeftAlone) {
    CutableBoss& boss = Bare();
    Pieces p = MakePieces();
    engine::Ref<engine::SceneObject> neg(p.neg);
    // A result marked as not sliced still carries both pieces here, so it is the flag that must
    // stop the handler, not a missing object.
    boss.SliceHandler(p.Result(false));
    EXPECT_TRUE(neg) << "no removal";
    EXPECT_EQ(p.Body(p.neg)->Velocity(), engine::Vec3(0));
    EXPECT_FALSE(p.neg->GetComponent<engine::Animator>()->IsInTransition(0));

    Pieces bare = MakePieces(false);
    // With no body to launch, the handler must skip the velocity and still start the death state.
    boss.SliceHandler(bare.Result());
    EXPECT_TRUE(bare.pos->GetComponent<engine::Animator>()->IsInTransition(0)) << "still dies";
    EXPECT_EQ(quiet.Count(engine::LogLevel::Error), 0u) << testing::PrintToString(quiet.Lines());
}

TEST_F(CutableBossTest, AContactPaysOneSaturatingAndTheCutsceneNothingAndOnlyTheFirstCutCounts) {
    struct Case {
        int32_t before;
        bool contact;
        int32_t after;
    };
    const int32_t top = std::numeric_limits<int32_t>::max();
    // A contact adds one, 5 to 6, but at the largest int32 the sum stays there and does not wrap
    // to a negative amount. A cut through the hook leaves 5 as it is.
    for (Case c : {Case{5, true, 6}, Case{top, true, top}, Case{5, false, 5}}) {
        CutableBoss& boss = Boss();
        levelController->SetMoney(c.before);
        if (c.contact) boss.Cut(true);
        else boss.Owner().GetComponent<BossAnimatorController>()->Cut();
        EXPECT_TRUE(boss.IsCut());
        // It must add no money, not even after an unpaid cut by the hook, which is why the third
        // case still expects 5.
        boss.Cut(true); // a second volume, or the cutscene after a contact
        EXPECT_EQ(levelController->Money(), c.after) << "before " << c.before << " contact " << c.contact;
        // Gives the slicer its turn, so that a second request would have had its chance to log a
        // warning before the check below.
        engine.Frame(1.0f / 60.0f);
    }
    EXPECT_EQ(quiet.Count(engine::LogLevel::Warning), 0u)
        << "no second slice of a sliced boss: " << testing::PrintToString(quiet.Lines());
}

TEST_F(CutableBossTest, AMissingKnifeOrSlicerIsOneErrorAndTheCutStillEndsTheContact) {
    struct Case {
        AttackSide side;
        const char* unset;
    };
    // The pairs follow the same odd table: the centre side misses the right knife and the right
    // side the centre one. The last case keeps its knives and loses the slicer.
    for (Case c : {Case{AttackSide::Left, "leftKnife"}, Case{AttackSide::Center, "rightKnife"},
                   Case{AttackSide::Right, "centerKnife"}, Case{AttackSide::Center, "slicer"}}) {
        CutableBoss& boss = Boss();
        const std::string field = c.unset;
        if (field == "leftKnife") boss.leftKnife.Reset();
        if (field == "rightKnife") boss.rightKnife.Reset();
        if (field == "centerKnife") boss.centerKnife.Reset();
        if (field == "slicer") boss.slicer.Reset();
        // Cleared after the boss has started, so the count below covers only the two cuts.
        quiet.Clear();
        boss.Owner().GetComponent<BossAnimatorController>()->attackSide = c.side;
        boss.Owner().GetComponent<BossAnimatorController>()->Cut();
        // The second cut must stay silent, or the count would be 2.
        boss.Cut(true);
        engine.Frame(1.0f / 60.0f);
        EXPECT_EQ(quiet.Count(engine::LogLevel::Error), 1u) << testing::PrintToString(quiet.Lines());
        EXPECT_TRUE(quiet.Contains("CutableBoss '" + boss.Owner().Path() + "': " + field + " is not set"))
            << testing::PrintToString(quiet.Lines());
        EXPECT_FALSE(boss.collider->IsEnabled());
        EXPECT_TRUE(boss.hitParticles->IsPlaying());
        // Nothing was sliced in the earlier cases either, so no piece of the same name can be left
        // from them.
        EXPECT_EQ(Piece(boss, "_neg"), nullptr);
    }
}

TEST_F(CutableBossTest, DesignerDataWithoutKnivesSlicerOrAnimatorIsReportedByField) {
    test::TempDir dir;
    // The boss has names but no references, the hook has no cuttable, and the knife's blade (0, 0,
    // 2) and move (0, 0, 1) point the same way. Their cross product is zero, which gives no
    // cutting plane.
    test::WriteFile(dir.File("BrokenBoss.scene.json"), R"({"objects": [
        {"name": "Boss", "components": [
            {"type": "CutableBoss", "fields": { "deathStateName": "Death", "idleStateName": "Idle" }},
            {"type": "BossAnimatorController"},
            {"type": "Knife", "fields": { "blade": [0, 0, 2], "move": [0, 0, 1] }}]}]})");
    engine.System<engine::AssetCatalogue>().AddRoot(dir.Path());
    engine.Scenes().LoadSceneAsync("BrokenBoss");
    // The load is asynchronous; these frames let it finish and the components report.
    engine.RunFrames(3);
    for (const char* line : {"CutableBoss.leftKnife: is not set", "CutableBoss.rightKnife: is not set",
                             "CutableBoss.centerKnife: is not set", "CutableBoss.slicer: is not set",
                             "CutableBoss.animator: is not set", "CutableBoss.collider: is not set",
                             "BossAnimatorController.cutable: is not set", "Knife.move: is parallel to blade"})
        EXPECT_TRUE(quiet.Contains(line)) << line << " in " << testing::PrintToString(quiet.Lines());
    EXPECT_TRUE(quiet.Contains("BrokenBoss.scene.json"));
    auto* boss = engine.FindFirst<CutableBoss>();
    ASSERT_NE(boss, nullptr);
    boss->Cut(true); // a level with such a boss still ends
    EXPECT_TRUE(boss->IsCut());
}

TEST_F(CutableBossTest, BossesIdleOutOfStepUnlessTheRandomStartIsOff) {
    struct Case {
        bool random;
    };
    for (Case c : {Case{true}, Case{false}}) {
        std::vector<float> times;
        for (int i = 0; i < 2; ++i) {
            engine::SceneObject* object = engine.InstantiateTemplate("BossBlue");
            ASSERT_NE(object, nullptr);
            // Must be set before the first frame, in which the boss starts its idle state.
            object->GetComponent<CutableBoss>()->randomIdleStart = c.random;
            // A frame of zero length starts the boss without advancing the animation, so the time
            // read below is the starting point alone.
            engine.Frame(0.0f);
            const auto info = object->GetComponent<CutableBoss>()->animator->GetCurrentAnimatorStateInfo(0);
            EXPECT_TRUE(info.IsName("Idle"));
            times.push_back(info.normalizedTime);
        }
        if (c.random) EXPECT_NE(times[0], times[1]);
        else EXPECT_EQ(times[0], times[1]);
    }
}

} // namespace

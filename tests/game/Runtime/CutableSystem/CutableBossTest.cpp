#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "../CharacterSystem/RunnerFixture.h"
#include "Game/GameManager.h"
#include "Runtime/CutableSystem/BossAnimatorController.h"
#include "Runtime/CutableSystem/CutableBoss.h"
#include "Runtime/CutableSystem/Knife.h"
#include "RegisterComponents.h"
#include "TestSupport.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/io/AssetCatalogue.h"
#include "engine/animation/AnimationModules.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"

using Bladeway::Runtime::CutableSystem::BossAnimatorController;
using Bladeway::Runtime::CutableSystem::CutableBoss;
using Bladeway::Runtime::CutableSystem::Knife;
using AttackSide = CutableBoss::AttackSide;

namespace {

// A runner standing in a level beside the level controller (RunnerFixture), with the game's
// content, so the generated Boss<Colour> templates load, and the animation systems running.
struct CutableBossTest : runner_test::RunnerFixture {
    CutableBossTest() {
        engine::RegisterEngineComponents();
        RegisterGameTypes();
        engine.Assets().AddRoot(BW_SOURCE_CONTENT_DIR);
        engine.Assets().AddRoot(BW_GENERATED_CONTENT_DIR);
        engine::AddAnimationSystems(engine);
        level->characterController = engine::Ref<runner_test::Character>(character);
        Activate();
        engine.RunFrames(1);
        quiet.Clear(); // the fixture's level has no boss cutscene and says so; the boss's own reports follow
    }

    // A boss from the generated template, started.
    CutableBoss& Boss(const std::string& name = "BossRed", float x = 0) {
        engine::SceneObject* object = engine.InstantiateTemplate(name);
        EXPECT_NE(object, nullptr) << testing::PrintToString(quiet.Lines());
        if (!object) throw std::runtime_error("no boss");
        object->SetPosition(engine::Vec3(x, 0, 20));
        engine.Frame(1.0f / 60.0f);
        return *object->GetComponent<CutableBoss>();
    }

    // Two hand-made pieces for the slice handler: each a body (on a child, as the handler must
    // also find it there) and an animator with the death state.
    struct Pieces {
        engine::SceneObject* neg;
        engine::SceneObject* pos;
        engine::SliceResult Result(bool sliced = true) const {
            return {sliced, engine::Ref<engine::SceneObject>(neg), engine::Ref<engine::SceneObject>(pos)};
        }
        engine::Rigidbody* Body(engine::SceneObject* piece) const { return piece->GetComponentInChildren<engine::Rigidbody>(); }
    };
    Pieces MakePieces(bool bodies = true) {
        Pieces p{};
        for (engine::SceneObject** piece : {&p.neg, &p.pos}) {
            *piece = &engine.CreateObject(piece == &p.neg ? "Neg" : "Pos");
            (*piece)->SetPosition({piece == &p.neg ? -30.0f : 30.0f, 50, 0});
            auto& animator = (*piece)->AddComponent<engine::Animator>();
            animator.controller = engine::AssetRef<engine::AnimatorController>(runner_test::RunnerStates());
            if (bodies) {
                auto& child = engine.CreateObject("Body", *piece);
                child.AddComponent<engine::Rigidbody>().useGravity = false;
                child.AddComponent<engine::BoxCollider>();
            }
        }
        return p;
    }
    // A piece the slicer made of a boss: "_neg" or "_pos".
    static engine::SceneObject* Piece(const CutableBoss& boss, const char* suffix) {
        return boss.Owner().OwnerScene()->FindObject(boss.Owner().Name() + suffix);
    }
    // A boss of code without any designer data but the state names.
    CutableBoss& Bare() {
        auto& boss = engine.CreateObject("Bare").AddComponent<CutableBoss>();
        boss.deathStateName = "Fury"; // a state of RunnerStates()
        engine.Frame(1.0f / 60.0f);
        return boss;
    }
    // The first draw the boss's launch will make, read from a copy of its stream.
    static float NextLaunchDraw() {
        engine::Random copy = engine::Random::Stream("boss");
        return copy.Value();
    }
    void RunnerAtSpeed() {
        GameManager::LevelStarted().Raise(0);
        engine::Time::SetFixedDeltaTime(0.25f);
        character->PhysicsTick(0.25f);
        ASSERT_GT(character->CurrentSpeed(), 0.0f);
    }
};

TEST_F(CutableBossTest, TheGeneratedBossFallsApartInTwoLaunchedPiecesThatDieAndGo) {
    CutableBoss& boss = Boss();
    EXPECT_EQ(quiet.Count(engine::LogLevel::Error), 0u) << testing::PrintToString(quiet.Lines());
    EXPECT_EQ(boss.deathStateId, engine::Animator::StringToHash("Death"));
    EXPECT_EQ(boss.idleStateId, engine::Animator::StringToHash("Idle"));
    auto* hook = boss.Owner().GetComponent<BossAnimatorController>();
    ASSERT_NE(hook, nullptr);

    std::vector<engine::SceneObject*> pieces;
    ASSERT_TRUE(hook->CallMethod("Cut")) << "the cutscene's signal reaches the hook by name";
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
        const bool dying = animator->IsInTransition(0) ? animator->GetNextAnimatorStateInfo(0).IsName("Death")
                                                       : animator->GetCurrentAnimatorStateInfo(0).IsName("Death");
        EXPECT_TRUE(dying) << name << " cross-fades to the death state";
    }
    const float negX = pieces[0]->GetComponentInChildren<engine::Rigidbody>()->Velocity().x;
    const float posX = pieces[1]->GetComponentInChildren<engine::Rigidbody>()->Velocity().x;
    EXPECT_LT(negX * posX, 0.0f) << "to opposite sides";
    EXPECT_FALSE(boss.Owner().GetComponentInChildren<engine::SkinnedMeshRenderer>()->IsEnabled()) << "the whole body is hidden";

    engine::Ref<engine::SceneObject> neg(pieces[0]), pos(pieces[1]);
    for (int f = 0; f < 9; ++f) engine.Frame(0.25f); // 2.25 s of the template's 2.5
    EXPECT_TRUE(neg && pos);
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
    struct Case { AttackSide side; const char* knife; };
    const Case cases[] = {{AttackSide::Left, "KnifeLeft"}, {AttackSide::Center, "KnifeRight"}, {AttackSide::Right, "KnifeCenter"}};
    float x = 0;
    for (const Case& c : cases)
        for (const char* kept : {"KnifeLeft", "KnifeRight", "KnifeCenter"}) {
            CutableBoss& boss = Boss("BossRed", x += 10);
            for (const char* knife : {"KnifeLeft", "KnifeRight", "KnifeCenter"})
                if (std::string(knife) != kept) boss.Owner().Find(knife)->SetLocalPosition({0, 500, 0});
            auto* hook = boss.Owner().GetComponent<BossAnimatorController>();
            hook->attackSide = c.side;
            hook->Cut();
            engine.Frame(1.0f / 60.0f);
            EXPECT_EQ(boss.slicer->WasSliced(), std::string(c.knife) == kept)
                << "side " << static_cast<int>(c.side) << " with only " << kept << " in place";
        }
    EXPECT_EQ(quiet.Count(engine::LogLevel::Error), 0u) << testing::PrintToString(quiet.Lines());
}

TEST_F(CutableBossTest, ThePositivePieceLiesWhereCrossOfMoveAndBladePoints) {
    // The centre knife's blade runs along +X and it moves along +Z: the normal cross(move, blade)
    // points up, so the positive piece is the upper one.
    CutableBoss& boss = Boss();
    boss.Cut(*boss.centerKnife, true);
    engine.Frame(1.0f / 60.0f);
    auto* neg = Piece(boss, "_neg");
    auto* pos = Piece(boss, "_pos");
    ASSERT_TRUE(neg && pos);
    EXPECT_GT(pos->GetComponent<engine::BoxCollider>()->center.y, neg->GetComponent<engine::BoxCollider>()->center.y);
    EXPECT_EQ(levelController->Money(), 0) << "a knife's cut pays nothing";
}

} // namespace

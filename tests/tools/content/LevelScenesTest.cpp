// Every authored level of the catalogue loads clean and is wired for a whole run: the level record
// holds the scene's runner and boss cutscene, the cutscene has the tracks the level binds by name and
// cuts the boss after the quick-time event opens and long enough before it stops for the pieces to be
// seen falling, the boss stands with its three knives, and the courses grow.
#include <gtest/gtest.h>

#include "Game/LevelController.h"
#include "GameTestEngine.h"
#include "Runtime/CharacterSystem/Character.h"
#include "Runtime/CutableSystem/BossAnimatorController.h"
#include "Runtime/CutableSystem/CutableBoss.h"
#include "Runtime/CutableSystem/ICutable.h"
#include "Runtime/LevelSystem/Level.h"
#include "Tarn/Core/Levels/LevelsData.h"
#include "TestEngine.h"
#include "engine/camerarig/CameraBrain.h"
#include "engine/camerarig/PathCart.h"
#include "engine/camerarig/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/io/AssetCatalogue.h"
#include "engine/slicing/Knife.h"
#include "engine/timeline/PlayableDirector.h"
#include "engine/timeline/TimelineAsset.h"

using Bladeway::Runtime::CharacterSystem::Character;
using Bladeway::Runtime::LevelSystem::Level;
using engine::Knife;

namespace {

struct Design {
    int level;
    const char* scene;
    const char* boss; // the template of the level's boss, in its accent colour
};

// The table the catalogue must follow: ten levels in order, each with its own accent boss.
const Design kLevels[] = {
    {0, "Level_0", "BossBlue"},    {1, "Level_1", "BossYellow"},  {2, "Level_2", "BossTeal"},
    {3, "Level_3", "BossOrange"},  {4, "Level_4", "BossMagenta"}, {5, "Level_5", "BossGreen"},
    {6, "Level_6", "BossCrimson"}, {7, "Level_7", "BossPurple"},  {8, "Level_8", "BossRed"},
    {9, "Level_9", "BossPink"},
};

size_t EnemiesOf(const engine::Scene& scene) {
    size_t n = 0;
    for (auto* c : scene.FindComponents<Bladeway::Runtime::CutableSystem::ICutable>(true))
        n += dynamic_cast<engine::Component*>(c)->Owner().Name().rfind("Enemy", 0) == 0;
    return n;
}

} // namespace

TEST(LevelScenes, EveryCatalogueLevelLoadsCleanAndIsWiredForARun) {
    float lastLength = 0;
    size_t lastEnemies = 0;
    for (const Design& d : kLevels) {
        SCOPED_TRACE(d.scene);
        GameTestEngine e(GameTestSettings(), GameplayModules());
        auto catalogue = e.System<engine::AssetCatalogue>().Get<Tarn::Core::Levels::LevelsData>("LevelsData");
        ASSERT_TRUE(catalogue);
        ASSERT_EQ(catalogue->_levels.size(), std::size(kLevels));
        ASSERT_EQ(catalogue->GetLevel(d.level)->sceneName, d.scene);
        ASSERT_NE(e.Scenes().LoadScene("Gameplay"), nullptr); // the level registers with its controller

        engine::LogCapture log;
        engine::Scene* scene = e.Scenes().LoadScene(d.scene);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(log.Lines(engine::LogLevel::Error), std::vector<std::string>{});
        EXPECT_EQ(log.Lines(engine::LogLevel::Warning), std::vector<std::string>{});

        Level* level = scene->FindComponent<Level>();
        ASSERT_TRUE(level);
        EXPECT_EQ(LevelController::Instance()->Level(), level);
        Character* runner = scene->FindComponent<Character>();
        ASSERT_TRUE(runner);
        EXPECT_EQ(level->Character(), runner);

        engine::PlayableDirector* director = level->bossCutscene.Get();
        ASSERT_TRUE(director);
        EXPECT_EQ(director->Owner().OwnerScene(), scene);
        EXPECT_FALSE(director->playOnAwake);
        EXPECT_EQ(director->wrapMode, engine::DirectorWrapMode::None);
        auto timeline = director->playableAsset.Get();
        ASSERT_TRUE(timeline);
        for (const char* track : {Level::characterTrackName, Level::bossTrackName, Level::cameraTrackName})
            EXPECT_TRUE(timeline->FindTrack(track)) << "no track " << track;

        // The boss: its template instance on the platform past the finish, with its three knives,
        // and the cutscene's "Boss" track bound to it.
        engine::SceneObject* boss = scene->FindObject(std::string("Level/") + d.boss);
        ASSERT_TRUE(boss);
        auto* cutable = boss->GetComponent<Bladeway::Runtime::CutableSystem::CutableBoss>();
        ASSERT_TRUE(cutable);
        EXPECT_EQ(cutable->leftKnife.Get(),
                  boss->Find("KnifeLeft") ? boss->Find("KnifeLeft")->GetComponent<Knife>() : nullptr);
        EXPECT_EQ(cutable->rightKnife.Get(),
                  boss->Find("KnifeRight") ? boss->Find("KnifeRight")->GetComponent<Knife>() : nullptr);
        EXPECT_EQ(cutable->centerKnife.Get(),
                  boss->Find("KnifeCenter") ? boss->Find("KnifeCenter")->GetComponent<Knife>() : nullptr);
        EXPECT_TRUE(cutable->leftKnife && cutable->rightKnife && cutable->centerKnife);
        EXPECT_TRUE(boss->GetComponent<Bladeway::Runtime::CutableSystem::BossAnimatorController>())
            << "the signal's receiver";
        EXPECT_GT(boss->Position().z, level->FinishPosition().z + 2.5f) << "out of reach of the runner's cut volumes";
        bool bossBound = false;
        for (const auto& out : director->GetOutputs())
            if (out.trackName == Level::bossTrackName) bossBound = out.binding == boss;
        EXPECT_TRUE(bossBound);

        // The cut comes after the quick-time event opens and the cutscene stops 0.5..1 s later, while
        // the boss's pieces are still in view.
        const engine::TimelineTrack* bossTrack = timeline->FindTrack(Level::bossTrackName);
        ASSERT_TRUE(bossTrack);
        ASSERT_EQ(bossTrack->markers.size(), 1u);
        const auto& cut = bossTrack->markers[0];
        EXPECT_EQ(cut.method, "BossAnimatorController.Cut");
        EXPECT_GT(cut.time, level->qteDelay);
        EXPECT_GE(director->duration() - cut.time, 0.5);
        EXPECT_LE(director->duration() - cut.time, 1.0 + 1e-6);

        // Courses grow by about 15 m and three enemies a level; from the third level on the enemies
        // are enough to fill the runner's fury.
        const float length = level->FinishPosition().z - level->StartPosition().z;
        const size_t enemies = EnemiesOf(*scene);
        if (d.level == 0) {
            EXPECT_NEAR(length, 60.0f, 5.0f);
            EXPECT_GE(enemies, 4u);
        } else {
            EXPECT_NEAR(length - lastLength, 15.0f, 5.0f);
            EXPECT_GE(enemies, lastEnemies + 2);
        }
        if (d.level >= 2) { EXPECT_GE(static_cast<int32_t>(enemies), runner->furyModeThreshold); }
        EXPECT_GT(level->maxQtePoints, level->minQtePoints);
        EXPECT_GT(level->qteDuration, 0.0f);
        lastLength = length;
        lastEnemies = enemies;
    }
}

// Each cutscene played as the level plays it (its "Camera" track bound to a camera brain): the
// cutscene camera goes live and rides its cart to the end of its path, the "Boss" signal reaches
// the boss and cuts it, the director stops by itself at its end, and the cutscene camera stays
// switched on behind the result.
TEST(LevelScenes, EveryBossCutscenePlaysToItsStopAndCutsTheBoss) {
    for (const Design& d : kLevels) {
        SCOPED_TRACE(d.scene);
        GameTestEngine e(GameTestSettings(), GameplayModules());
        e.CreateObject("Controller").AddComponent<LevelController>();
        auto& brain = e.CreateObject("GameplayCamera").AddComponent<engine::CameraBrain>();
        // Without the gameplay scene the level finds no camera of its own; the test binds one below.
        engine::LogCapture log;
        engine::Scene* scene = e.Scenes().LoadScene(d.scene);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u) << ::testing::PrintToString(log.Lines());
        engine::PlayableDirector* director = scene->FindComponent<Level>()->bossCutscene.Get();
        ASSERT_TRUE(director);
        auto* boss = scene->FindObject(std::string("Level/") + d.boss)
                         ->GetComponent<Bladeway::Runtime::CutableSystem::CutableBoss>();
        auto* cart = scene->FindComponent<engine::PathCart>();
        ASSERT_TRUE(boss && cart);
        director->SetGenericBinding(Level::cameraTrackName, &brain);

        int stops = 0;
        double stoppedAt = -1;
        director->stopped.Add(&stops, [&](engine::PlayableDirector&) {
            ++stops;
            stoppedAt = engine::Time::TimeSinceStart();
        });
        e.RunFrames(2);
        const double start = engine::Time::TimeSinceStart();
        director->Play();
        e.RunFrames(30);
        ASSERT_TRUE(brain.ActiveVirtualCamera());
        EXPECT_EQ(brain.ActiveVirtualCamera()->Owner().Name(), "BossCam");
        EXPECT_FALSE(boss->IsCut()) << "not before the blow";
        for (int frame = 0; frame < 60 * 5 && stops == 0; ++frame) e.RunFrames(1);
        EXPECT_EQ(stops, 1);
        EXPECT_NEAR(stoppedAt - start, director->duration(), 0.1);
        EXPECT_TRUE(boss->IsCut());
        EXPECT_NEAR(cart->position, 1.0f, 1e-3f) << "the camera rode to the end of its path";
        EXPECT_EQ(brain.ActiveVirtualCamera() ? brain.ActiveVirtualCamera()->Owner().Name() : "", "BossCam");
    }
}

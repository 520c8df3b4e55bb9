/*
 * Loads and unloads scenes from JSON files in a temporary content folder and checks the order in
 * which components and callbacks run. The fixture points the Recorder type at its journal, writes
 * the scenes First and Level and creates an engine on the folder; what the Recorders go through
 * then appears as lines such as "l1:Created". Asynchronous loads and unloads are only asked for by
 * the call and carried out in the next Frame, so the tests look both before and after it.
 */
#include <gtest/gtest.h>

#include "Journal.h"
#include "TestEngine.h"
#include "TestSupport.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

struct SceneManagerTest : ::testing::Test {
    test::TempDir dir;
    test::Journal journal;
    std::unique_ptr<TestEngine> engine;

    void SetUp() override {
        engine::ComponentRegistry::Instance().Register<test::Recorder>();
        // Recorders are made from the type name in a scene file, so a test cannot hand them a
        // journal; they reach it through this static pointer.
        test::Recorder::sceneJournal = &journal;
        test::WriteFile(dir.File("First.scene.json"), R"({"objects": [
            {"name": "Boot", "components": [{"type": "Recorder", "fields": {"tag": "boot"}}]}]})");
        test::WriteFile(dir.File("levels/Level.scene.json"), R"({"objects": [
            {"name": "L1", "components": [{"type": "Recorder", "fields": {"tag": "l1"}}]},
            {"name": "L2", "components": [{"type": "Recorder", "fields": {"tag": "l2"}}]}]})");
        engine::EngineSettings s;
        s.contentRoots = {dir.Path()};
        engine = std::make_unique<TestEngine>(s);
    }
    void TearDown() override {
        // The engine goes first, so a Recorder that still writes while its scene is torn down
        // finds the journal in place.
        engine.reset();
        test::Recorder::sceneJournal = nullptr;
    }
    void Frame() { engine->Frame(1.0f / 60); }
};

TEST_F(SceneManagerTest, AsyncLoadCompletesNextFrameWithObjectsCreatedBeforeTheCallback) {
    auto& scenes = engine->Scenes();
    engine::Scene* first = scenes.LoadScene("First");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(scenes.ActiveScene(), first);
    Frame();
    // Drops what loading First wrote, so the comparison below holds the lines of Level alone.
    journal.Clear();

    auto op = scenes.LoadSceneAsync("Level");
    bool called = false;
    op->OnCompleted([&](engine::AsyncOperation& o) {
        called = true;
        journal.Add("callback");
        EXPECT_EQ(o.LoadedScene()->RootObjects().size(), 2u);
        // The active scene stays the first while the new one's objects are created.
        EXPECT_EQ(scenes.ActiveScene(), first);
    });
    EXPECT_FALSE(op->IsDone());
    EXPECT_TRUE(journal.lines.empty());
    Frame();
    EXPECT_TRUE(called);
    // Every component is created and enabled before any is started, then the callback.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"l1:Created", "l1:Enabled", "l2:Created", "l2:Enabled",
                                                       "callback", "l1:Started", "l2:Started"}));
}

TEST_F(SceneManagerTest, TwoLoadsOfOneNameAreToldApartAndUnloadDestroysOnlyOne) {
    auto& scenes = engine->Scenes();
    scenes.LoadScene("First");
    auto a = scenes.LoadSceneAsync("Level");
    auto b = scenes.LoadSceneAsync("Level");
    Frame();
    ASSERT_TRUE(a->LoadedScene() && b->LoadedScene());
    EXPECT_NE(a->LoadedScene()->InstanceId(), b->LoadedScene()->InstanceId());
    // Kept as a number, so the second scene can be looked up after the unload without going
    // through the operations.
    const int keep = b->LoadedScene()->InstanceId();
    journal.Clear();
    auto u = scenes.UnloadSceneAsync(*a->LoadedScene());
    ASSERT_TRUE(u);
    // Asked before the frame that carries out the unload, so the scene still exists; a second
    // request gives no operation.
    EXPECT_EQ(scenes.UnloadSceneAsync(*a->LoadedScene()), nullptr) << "already unloading";
    Frame();
    EXPECT_TRUE(u->IsDone());
    // Both copies of Level use the tags l1 and l2, so four lines and not eight show that one copy
    // went.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"l1:Disabled", "l1:Destroyed", "l2:Disabled", "l2:Destroyed"}));
    EXPECT_NE(scenes.FindSceneByInstanceId(keep), nullptr);
    EXPECT_EQ(scenes.FindSceneByName("Level")->InstanceId(), keep);
}

TEST_F(SceneManagerTest, UnknownSceneLogsAndCompletesWithNoScene) {
    engine::LogCapture capture;
    auto op = engine->Scenes().LoadSceneAsync("Missing");
    Frame();
    // A load that fails still completes, so code that waits for IsDone does not wait for ever;
    // Failed tells the two endings apart.
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(op->Failed());
    EXPECT_EQ(op->LoadedScene(), nullptr);
    EXPECT_EQ(capture.Lines(engine::LogLevel::Error),
              (std::vector<std::string>{"scene 'Missing' not found in the content folders"}));
}

TEST_F(SceneManagerTest, PersistentObjectsSurviveUnload) {
    auto& scenes = engine->Scenes();
    scenes.LoadScene("First");
    auto op = scenes.LoadSceneAsync("Level");
    Frame();
    engine::Scene* level = op->LoadedScene();
    engine::SceneObject* l1 = level->FindObject("L1");
    ASSERT_NE(l1, nullptr);
    // Must come before the unload, while L1 still belongs to Level: it moves the object to the
    // persistent scene, out of reach of what happens to Level.
    l1->KeepAcrossScenes();
    scenes.UnloadSceneAsync(*level);
    Frame();
    EXPECT_FALSE(l1->IsDestroyed());
    EXPECT_EQ(l1->OwnerScene(), &scenes.PersistentScene());
    EXPECT_NE(engine->FindFirst<test::Recorder>(), nullptr);
}

} // namespace

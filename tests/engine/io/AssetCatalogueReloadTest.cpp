// Content reload through the asset catalogue, as F5 and --watch use it between levels: changed files
// are taken all together or not at all, and the assets in use change in place.
#include <gtest/gtest.h>

#include <filesystem>

#include "TestEngine.h"
#include "TestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/io/AssetCatalogue.h"
#include "engine/io/FieldVisitor.h"

namespace {

// An asset with a number, a list and a reference to its own kind, so a reload can be seen to
// change a value, empty a list and link another asset. The initial values matter: a member missing
// from the file goes back to them.
struct Tuning final : engine::Asset {
    float speed = 1;
    std::vector<int32_t> rows;
    engine::AssetRef<Tuning> next;
    void Fields(engine::FieldVisitor& f) override {
        f("speed", speed);
        f("rows", rows);
        f("next", next);
    }
};

class AssetCatalogueReloadTest : public ::testing::Test {
protected:
    // The three files are written before the folder is added as a root, so the catalogue starts
    // out with Runner at speed 4, Boss at speed 2 and an empty level. A Write in a test then
    // counts as a change to that state.
    AssetCatalogueReloadTest() {
        // The name must be the one the files give as "type".
        engine::AssetCatalogue::RegisterType<Tuning>("ReloadTuning");
        Write("Runner.asset.json", R"({"type": "ReloadTuning", "fields": {"speed": 4, "rows": [1, 2, 3]}})");
        Write("Boss.asset.json", R"({"type": "ReloadTuning", "fields": {"speed": 2}})");
        Write("Level_0.scene.json", R"({"objects": []})");
        engine.System<engine::AssetCatalogue>().AddRoot(dir.Path());
    }
    // Writes a content file and moves its time on, so the change shows however fast the test runs.
    void Write(const std::string& file, const std::string& text) {
        test::WriteFile(dir.File(file), text);
        // Each write is dated one second further ahead of the clock than the one before: 1 s, 2 s,
        // 3 s. Two writes in the same tick of the file system's clock would otherwise look like
        // one.
        std::filesystem::last_write_time(dir.File(file), std::filesystem::file_time_type::clock::now() +
                                                             std::chrono::seconds(++writes_));
    }
    std::shared_ptr<Tuning> Get(const std::string& name) {
        return engine.System<engine::AssetCatalogue>().Get<Tuning>(name);
    }

    test::TempDir dir;
    TestEngine engine;
    // Zero before the constructor's body runs, which writes three files and so leaves it at 3 when
    // a test begins.
    int writes_ = 0;
};

TEST_F(AssetCatalogueReloadTest, AChangedAssetIsUpdatedInPlaceForWhoeverHoldsIt) {
    auto runner = Get("Runner");
    ASSERT_TRUE(runner);
    // Leaves out rows and adds next, so this one reload has to reset a member and resolve a
    // reference as well as change a number.
    Write("Runner.asset.json", R"({"type": "ReloadTuning", "fields": {"speed": 6.5, "next": "Boss"}})");
    engine::LogCapture log;
    const auto report = engine.System<engine::AssetCatalogue>().ReloadChanged();
    EXPECT_TRUE(report.Applied());
    EXPECT_EQ(report.changed, std::vector<std::string>{dir.File("Runner.asset.json")});
    EXPECT_EQ(Get("Runner"), runner) << "the same asset, changed in place";
    EXPECT_FLOAT_EQ(runner->speed, 6.5f);
    EXPECT_TRUE(runner->rows.empty()) << "a member gone from the file takes its default";
    ASSERT_NE(runner->next.Get(), nullptr);
    EXPECT_EQ(runner->next.Get(), Get("Boss").get());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);

    // Nothing changed since: nothing to take.
    const auto again = engine.System<engine::AssetCatalogue>().ReloadChanged();
    // Applied is false here too: it says that changes were taken, not that nothing went wrong.
    EXPECT_TRUE(again.changed.empty());
    EXPECT_FALSE(again.Applied());
}

TEST_F(AssetCatalogueReloadTest, OneBrokenFileKeepsTheRunningContentAndIsNamed) {
    auto runner = Get("Runner");
    auto boss = Get("Boss");
    // Two good changes, to Runner and the new Added, stand beside two broken ones: a string where
    // Boss needs a number, and a level that ends inside its list. That makes four changed files
    // and two failed.
    Write("Runner.asset.json", R"({"type": "ReloadTuning", "fields": {"speed": 9}})");
    Write("Boss.asset.json", R"({"type": "ReloadTuning", "fields": {"speed": "fast"}})");
    Write("Level_0.scene.json", R"({"objects": [)");
    Write("Added.asset.json", R"({"type": "ReloadTuning", "fields": {"speed": 3}})");
    {
        engine::LogCapture log;
        const auto report = engine.System<engine::AssetCatalogue>().ReloadChanged();
        EXPECT_FALSE(report.Applied());
        EXPECT_EQ(report.changed.size(), 4u);
        EXPECT_EQ(report.failed,
                  (std::vector<std::string>{dir.File("Boss.asset.json"), dir.File("Level_0.scene.json")}));
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
        // The error gives the place inside the file as well as the file, so the faulty member can
        // be found.
        EXPECT_TRUE(log.Contains(dir.File("Boss.asset.json") + ": /fields/speed")) << log.Lines().front();
        EXPECT_TRUE(log.Contains(dir.File("Level_0.scene.json")));
    }
    EXPECT_FLOAT_EQ(runner->speed, 4) << "the good change waits for the broken one";
    EXPECT_FLOAT_EQ(boss->speed, 2);
    EXPECT_FALSE(engine.System<engine::AssetCatalogue>().Find("Added", "asset.json")) << "nor does a new file join";

    // Mended, the next reload takes them all.
    Write("Boss.asset.json", R"({"type": "ReloadTuning", "fields": {"speed": 1.5}})");
    Write("Level_0.scene.json", R"({"objects": [{"name": "Start"}]})");
    const auto report = engine.System<engine::AssetCatalogue>().ReloadChanged();
    EXPECT_TRUE(report.Applied());
    // Runner and Added were not written again, yet they count: the failed reload took nothing, so
    // they still differ from what the catalogue holds.
    EXPECT_EQ(report.changed.size(), 4u);
    EXPECT_FLOAT_EQ(runner->speed, 9);
    EXPECT_FLOAT_EQ(boss->speed, 1.5f);
    ASSERT_TRUE(Get("Added"));
    EXPECT_FLOAT_EQ(Get("Added")->speed, 3);
}

// A level scene is built as the catalogue took it: a file broken on disk (whose reload failed, or
// that nobody reloaded) does not reach the game, a reload that takes the mended file does.
TEST_F(AssetCatalogueReloadTest, AScenesFileChangedOnDiskLoadsAsTheCatalogueTookIt) {
    Write("Level_0.scene.json", R"({"objects": [{"name": "Start"}]})");
    // Takes the level with Start into the catalogue. This is the content that the broken text
    // below must not replace.
    engine.System<engine::AssetCatalogue>().Rescan();
    // Loads the scene, notes the names of its root objects and unloads it again, so that every
    // call builds the scene anew. A failed load gives an empty list, which differs from every list
    // expected below.
    auto objectsOf = [&](const char* scene) {
        std::vector<std::string> names;
        if (engine::Scene* s = engine.Scenes().LoadScene(scene)) {
            for (auto* root : s->RootObjects()) names.push_back(root->Name());
            (void)engine.Scenes().UnloadSceneAsync(*s);
            // An unload is carried out in a later frame, so frames are run before the next call
            // loads a scene of the same name.
            engine.RunFrames(2);
        }
        return names;
    };
    ASSERT_EQ(objectsOf("Level_0"), std::vector<std::string>{"Start"});

    // Ends in the middle of a string. A scene load that read the disk would fail on it, so getting
    // Start back shows that the catalogue's copy was used.
    Write("Level_0.scene.json", R"({"objects": [{"name": "Half)");
    EXPECT_EQ(objectsOf("Level_0"), std::vector<std::string>{"Start"}) << "not reloaded yet";
    {
        engine::LogCapture log;
        engine.System<engine::AssetCatalogue>().RequestReload();
        engine.System<engine::AssetCatalogue>().ReloadIfRequested();
        EXPECT_TRUE(log.Contains("the game keeps the content it runs on"));
        EXPECT_EQ(objectsOf("Level_0"), std::vector<std::string>{"Start"}) << "the reload failed";
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u) << "the file's error and the reload's, no failed load";
    }
    // The failed reload does not block later ones: a new request takes the mended text.
    Write("Level_0.scene.json", R"({"objects": [{"name": "Mended"}]})");
    engine.System<engine::AssetCatalogue>().RequestReload();
    engine.System<engine::AssetCatalogue>().ReloadIfRequested();
    EXPECT_EQ(objectsOf("Level_0"), std::vector<std::string>{"Mended"});
}

TEST_F(AssetCatalogueReloadTest, ARemovedFileLeavesItsAssetInUse) {
    // Must be loaded before the file goes, since afterwards there is nothing to load it from.
    auto boss = Get("Boss");
    std::filesystem::remove(dir.File("Boss.asset.json"));
    const auto report = engine.System<engine::AssetCatalogue>().ReloadChanged();
    EXPECT_TRUE(report.Applied());
    // A removal is reported like an edit, with the path of the file that is gone.
    EXPECT_EQ(report.changed, std::vector<std::string>{dir.File("Boss.asset.json")});
    // The catalogue no longer finds the file, but Get still returns the asset loaded from it
    // earlier.
    EXPECT_FALSE(engine.System<engine::AssetCatalogue>().Find("Boss", "asset.json"));
    EXPECT_EQ(Get("Boss"), boss);
}

TEST_F(AssetCatalogueReloadTest, AReloadHappensWhenAskedForOrWatched) {
    auto runner = Get("Runner");
    Write("Runner.asset.json", R"({"type": "ReloadTuning", "fields": {"speed": 5}})");
    engine::LogCapture log;
    // With no request made and watching off, the call leaves the changed file alone.
    engine.System<engine::AssetCatalogue>().ReloadIfRequested();
    EXPECT_FLOAT_EQ(runner->speed, 4) << "not asked";
    engine.System<engine::AssetCatalogue>().RequestReload();
    engine.System<engine::AssetCatalogue>().ReloadIfRequested();
    EXPECT_FLOAT_EQ(runner->speed, 5);
    // The earlier call logged nothing, so the single line belongs to the reload that was asked
    // for.
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"content: reloaded 1 changed file"});

    Write("Runner.asset.json", R"({"type": "ReloadTuning", "fields": {"speed": 7}})");
    engine.System<engine::AssetCatalogue>().ReloadIfRequested();
    EXPECT_FLOAT_EQ(runner->speed, 5) << "a request is used once";
    // Watching takes the place of a request: the next call looks for changes itself and takes the
    // 7 that was still waiting on disk.
    engine.System<engine::AssetCatalogue>().Watch(true);
    engine.System<engine::AssetCatalogue>().ReloadIfRequested();
    EXPECT_FLOAT_EQ(runner->speed, 7);
}

} // namespace

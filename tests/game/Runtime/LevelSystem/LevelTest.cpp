#include "GameTestEngine.h"
#include "Runtime/LevelSystem/Level.h"
#include "engine/core/Log.h"

using Bladeway::Runtime::LevelSystem::Level;

TEST(Level, DefaultsEventsAndItsDesignerContract) {
    engine::Engine e(GameTestSettings());
    engine::LogCapture log;
    auto& obj = e.CreateObject("Level");
    auto& level = obj.AddComponent<Level>();
    EXPECT_TRUE(log.Contains("no LevelController")); // a level outside the game says why it is not played
    EXPECT_EQ(level.StartPosition(), engine::Vec3(0, 0, 0));
    EXPECT_EQ(level.FinishPosition(), engine::Vec3(0, 0, 1));

    int calls = 0;
    level.onQte.Add(&calls, [&](bool) { ++calls; });
    level.onQte.Remove(&calls);
    EXPECT_FALSE(level.onQte.HasListeners());
    level.onQte.Raise(true);
    level.onQteUpdate.Raise(0.5f);
    EXPECT_EQ(calls, 0);

    test::TempDir dir;
    WriteIn(dir, "Bad.scene.json", R"({"objects": [{"name": "Level", "components": [{"type": "Level", "fields":
        {"qteDuration": 0, "finishPosition": [0, 0, 0]}}]}]})");
    engine::Engine e2(GameTestSettings(dir.Path()));
    engine::LogCapture log2;
    (void)e2.Scenes().LoadScene("Bad");
    EXPECT_TRUE(log2.Contains("Bad.scene.json: object 'Level': Level.qteDuration: must be > 0"));
    EXPECT_TRUE(log2.Contains("Level.finishPosition"));
}

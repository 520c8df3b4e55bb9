/*
 * Checks which level setting a LevelsData catalogue returns for a level number. Numbers within the
 * authored list map to it in order, and higher ones are drawn at random from the same list,
 * repeatably for a given engine seed. Draw collects scene names for the sequence test, while the
 * others load small catalogues from a temporary directory, including ones with no usable level.
 */
#include <set>

#include "GameTestEngine.h"
#include "Tarn/Core/Levels/LevelsData.h"
#include "TestEngine.h"
#include "engine/core/Log.h"
#include "engine/io/AssetCatalogue.h"

using Tarn::Core::Levels::LevelsData;

namespace {
// Each call builds its own engine, so two calls with the same seed and range start from the same
// random state.
std::vector<std::string> Draw(uint64_t seed, int from, int count) {
    GameTestEngine e(GameTestSettings("", "", seed));
    auto catalogue = e.System<engine::AssetCatalogue>().Get<LevelsData>("LevelsData");
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(catalogue->GetLevel(from + i)->sceneName);
    return out;
}
} // namespace

TEST(LevelsData, AuthoredLevelsComeInOrderThenRandomlyWithinRange) {
    std::vector<std::string> authored;
    for (int i = 0; i < 10; ++i) authored.push_back("Level_" + std::to_string(i));
    EXPECT_EQ(Draw(1, 0, 10), authored);
    // With ten levels drawn evenly, 200 draws miss a given one with a chance of about 0.9^200,
    // under one in a billion. Comparing the sets therefore checks both that each level turns up
    // and that nothing outside the list does.
    const auto later = Draw(5, 10, 200);
    std::set<std::string> seen(later.begin(), later.end());
    EXPECT_EQ(seen, std::set<std::string>(authored.begin(), authored.end()));
    EXPECT_EQ(Draw(5, 10, 200), later); // the same seed draws the same levels
    EXPECT_NE(Draw(6, 10, 200), later);
}

TEST(LevelsData, OneSettingServesEveryLevelNumber) {
    test::TempDir dir;
    WriteIn(dir, "One.asset.json", R"({"type": "LevelsData", "fields": {"_levels": ["LevelSetting_1"]}})");
    GameTestEngine e(GameTestSettings(dir.Path()));
    auto catalogue = e.System<engine::AssetCatalogue>().Get<LevelsData>("One");
    // Level 0 is the authored entry and the others lie past the end, where the draw has only one
    // setting to choose from.
    for (int32_t level : {0, 1, 7, 1000000}) EXPECT_EQ(catalogue->GetLevel(level)->sceneName, "Level_1");
}

TEST(LevelsData, ACatalogueWithoutLevelsIsReportedAtLoad) {
    test::TempDir dir;
    WriteIn(dir, "Nothing.asset.json", R"({"type": "LevelsData", "fields": {"_levels": []}})");
    WriteIn(dir, "Dangling.asset.json", R"({"type": "LevelsData", "fields": {"_levels": ["NoSuchSetting"]}})");
    GameTestEngine e(GameTestSettings(dir.Path()));
    {
        // The inner scope ends this capture before the next begins, so the two catalogues'
        // messages stay apart.
        engine::LogCapture log;
        auto catalogue = e.System<engine::AssetCatalogue>().Get<LevelsData>("Nothing");
        ASSERT_NE(catalogue, nullptr);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains("Nothing.asset.json"));
        EXPECT_TRUE(log.Contains("LevelsData._levels"));
        EXPECT_EQ(catalogue->GetLevel(0), nullptr); // and no crash when it is used anyway
    }
    engine::LogCapture log;
    (void)e.System<engine::AssetCatalogue>().Get<LevelsData>("Dangling");
    // The message carries the index of the entry whose setting cannot be found.
    EXPECT_TRUE(log.Contains("LevelsData._levels[0]"));
}

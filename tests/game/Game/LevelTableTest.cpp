#include "Game/LevelTable.h"
#include "GameTestEngine.h"
#include "engine/core/Log.h"

namespace {

LevelTable TableOf(std::vector<int32_t> types) {
    LevelTable table;
    for (int32_t t : types) {
        LevelTable::Level row;
        row.levelType = static_cast<Temp>(t);
        row.levelData = engine::AssetRef<Tarn::Core::Levels::LevelsData>("Catalogue_" + std::to_string(t));
        table._level.push_back(row);
    }
    return table;
}

} // namespace

// Row t is looked at first; a row of a greater type there means a scan down, a smaller one a scan
// up. A table out of order is still answered: when that scan misses, the rest of the table is
// searched. Types are integers: rows may carry values beyond the named ones.
TEST(LevelTable, FindsARowDirectlyOrByTheScanTowardsIt) {
    struct Case {
        std::vector<int32_t> types;
        Temp wanted;
        int32_t row;
    } cases[] = {
        {{0, 1}, Temp::Something, 1},                                  // row 1 holds type 1
        {{0, 1}, Temp::None, 0},      {{0, 0, 1}, Temp::Something, 2}, // row 1 holds 0 < 1: the upward scan finds row 2
        {{1, 2}, Temp::Something, 0}, // row 1 holds 2 > 1: the downward scan finds row 0
        {{1, 0}, Temp::None, 1},      // reversed: row 0 holds 1 > 0, the scan down misses, row 1
        {{1, 0}, Temp::Something, 0}, // reversed: row 1 holds 0 < 1, the scan up misses, row 0
        {{1}, Temp::Something, 0},    // t past the end: the last row
        {{0}, Temp::Something, 0},    // not there
    };
    for (const Case& c : cases) {
        const LevelTable table = TableOf(c.types);
        engine::LogCapture log;
        const LevelTable::Level* level = table.GetLevel(c.wanted);
        const bool present = std::find(c.types.begin(), c.types.end(), static_cast<int32_t>(c.wanted)) != c.types.end();
        SCOPED_TRACE(::testing::PrintToString(c.types) + " wanted " + std::to_string(static_cast<int32_t>(c.wanted)));
        if (!present) {
            EXPECT_EQ(level, nullptr);
            EXPECT_EQ(log.Lines(engine::LogLevel::Error), std::vector<std::string>{"No such categorie"});
            continue;
        }
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level, &table._level[static_cast<size_t>(c.row)]);
        EXPECT_EQ(level->levelType, c.wanted);
        EXPECT_TRUE(log.Lines().empty());
    }
}

TEST(LevelTable, AMissingTypeAndAnEmptyTableAnswerNothingWithTheError) {
    for (const auto& types : {std::vector<int32_t>{0, 0}, std::vector<int32_t>{}}) {
        const LevelTable table = TableOf(types);
        engine::LogCapture log;
        EXPECT_EQ(table.GetLevel(Temp::Something), nullptr);
        EXPECT_EQ(log.Lines(engine::LogLevel::Error), std::vector<std::string>{"No such categorie"});
    }
}

TEST(LevelTable, SortingPutsRowsInAscendingTypeSoEachIsFoundDirectly) {
    LevelTable table = TableOf({1, 0, 1, 0, 0, 1, 1});
    table.SortByLevelType();
    std::vector<int32_t> sorted;
    for (const auto& row : table._level) sorted.push_back(static_cast<int32_t>(row.levelType));
    EXPECT_EQ(sorted, (std::vector<int32_t>{0, 0, 0, 1, 1, 1, 1}));
    ASSERT_NE(table.GetLevel(Temp::None), nullptr);
    EXPECT_EQ(table.GetLevel(Temp::Something)->levelType, Temp::Something);
}

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "GameTestEngine.h"
#include "Tarn/Core/Levels/LevelsData.h"
#include "TestEngine.h"
#include "TestSupport.h"
#include "engine/io/AssetCatalogue.h"
#include "engine/io/Preferences.h"

using test::RunBladeway;

namespace {

// The bot's line for one level: "autoplay: level L cuts C of E qte Q money M".
struct Report {
    int level, cuts, placed, qte, money;
};

std::vector<Report> Reports(const std::vector<std::string>& lines) {
    constexpr const char* kLine = "autoplay: level %d cuts %d of %d qte %d money %d";
    std::vector<Report> out;
    for (auto& l : lines)
        if (l.rfind("autoplay:", 0) == 0) {
            Report r{};
            // Exactly the line the format writes back: nothing before, between or after the numbers.
            char again[160] = "";
            const bool parsed = std::sscanf(l.c_str(), kLine, &r.level, &r.cuts, &r.placed, &r.qte, &r.money) == 5;
            if (parsed) std::snprintf(again, sizeof again, kLine, r.level, r.cuts, r.placed, r.qte, r.money);
            EXPECT_TRUE(parsed && l == again) << l;
            if (parsed) out.push_back(r);
        }
    return out;
}

int TotalMoney(const std::vector<Report>& reports) {
    int sum = 0;
    for (auto& r : reports) sum += r.money;
    return sum;
}

// The saved player record after a run.
// The bot closes the consent dialog of a fresh data directory: the store keeps "accepted" (listed
// after the record, as keys sort).
const std::string kConsentClosed = "accepted=1\n";

std::string SavedRecord(int level, int money, int lastEarned) {
    return "PlayerData={\"level\":" + std::to_string(level) + ",\"totalStars\":0,\"money\":" + std::to_string(money) +
           ",\"lastEarned\":" + std::to_string(lastEarned) + ",\"keys\":0}\n";
}

std::vector<std::string> Only(const std::vector<std::string>& lines, const std::vector<std::string>& prefixes) {
    std::vector<std::string> out;
    for (auto& l : lines)
        for (auto& p : prefixes)
            if (l.rfind(p, 0) == 0) {
                out.push_back(l);
                break;
            }
    return out;
}

TEST(AutoplayTest, ThreeLevelsFromTapToResultThenTheSaveCarriesOn) {
    test::TempDir dir;
    auto run = RunBladeway({"--headless", "--autoplay", "--levels", "3", "--seed", "11", "--data-dir", dir.Path()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The start window applies its designer state (hidden) before the save is first read; the
    // result window's non-additive show hides it once more, since the tap left its record shown.
    std::vector<std::string> expected = {"[WindowSystem] Hide", "NEW GAME STARTED"};
    // Seconds of play for courses of 60, 75 and 90 m, each followed by the boss cutscene with its
    // quick-time event (and each cut's hit pause: the third level's 11 cuts add half a second).
    const char* seconds[] = {"9", "11", "13"};
    for (int level = 0; level < 3; ++level) {
        const std::string n = std::to_string(level);
        const std::string params = " level_number" + n + " level_nameLevel_" + n + " level_count" + n +
                                   " level_diffstandart level_loop1 level_randomFalse";
        expected.insert(expected.end(),
                        {"[WindowSystem] Show", "[WindowSystem] Hide", "SendEvent: " + params, "Lvl started " + n,
                         "SendEvent: " + params + " resultWon time" + seconds[level] + " progress1",
                         "[WindowSystem] Hide", "Lvl up to " + std::to_string(level + 1)});
    }
    EXPECT_EQ(Only(run.OutLines(), {"NEW GAME", "[WindowSystem] ", "SendEvent: ", "Lvl "}), expected);

    const auto analytics = test::SplitLines(test::ReadFile(dir.File("analytics.jsonl")));
    ASSERT_EQ(analytics.size(), 6u);
    EXPECT_EQ(
        analytics[0],
        R"({"event": "level_start", "params": {"level_number": 0, "level_name": "Level_0", "level_count": 0, "level_diff": "standart", "level_loop": 1, "level_random": false}})");
    EXPECT_EQ(
        analytics[5],
        R"({"event": "level_finish", "params": {"level_number": 2, "level_name": "Level_2", "level_count": 2, "level_diff": "standart", "level_loop": 1, "level_random": false, "result": "Won", "time": 13, "progress": 1}})");

    const auto reports = Reports(run.OutLines());
    ASSERT_EQ(reports.size(), 3u);
    auto dump = RunBladeway({"prefs", "dump", "--data-dir", dir.Path()});
    EXPECT_EQ(dump.out, SavedRecord(3, TotalMoney(reports), reports[2].money) + kConsentClosed);

    // A second run carries on from the saved level, and the same seed gives the same log.
    auto again = RunBladeway({"--headless", "--autoplay", "--levels", "1", "--seed", "11", "--data-dir", dir.Path()});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    const auto lines = again.OutLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "NEW GAME STARTED"), 0);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Lvl started 3"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Lvl up to 4"), lines.end());
    EXPECT_EQ(test::SplitLines(test::ReadFile(dir.File("analytics.jsonl"))).size(), 8u);
}

TEST(AutoplayTest, PastTheAuthoredLevelsTheSeedChoosesAndTheLogRepeats) {
    test::TempDir a, b;
    const std::vector<std::string> args = {"--headless", "--autoplay", "--levels", "6", "--seed", "4", "--data-dir"};
    auto argsFor = [&](const test::TempDir& d) {
        auto v = args;
        v.push_back(d.Path());
        return v;
    };
    auto first = RunBladeway(argsFor(a));
    auto second = RunBladeway(argsFor(b));
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.out, second.out);
    EXPECT_EQ(test::ReadFile(a.File("analytics.jsonl")), test::ReadFile(b.File("analytics.jsonl")));
    const auto lines = first.OutLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Lvl started 5"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Lvl up to 6"), lines.end());
}

TEST(AutoplayTest, ADamagedSaveIsKeptAsABackupAndTheGameStartsFresh) {
    test::TempDir dir;
    auto first = RunBladeway({"--headless", "--autoplay", "--levels", "1", "--seed", "3", "--data-dir", dir.Path()});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    {
        // Damage the record through the store itself, as a foreign writer would.
        auto prefs = engine::Preferences::Open(dir.File("prefs.db"));
        ASSERT_TRUE(prefs.Ok());
        prefs.Value()->SetString("PlayerData", "{\"level\": 1, broken");
    }
    auto run = RunBladeway({"--headless", "--autoplay", "--levels", "1", "--seed", "3", "--data-dir", dir.Path()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto errors = run.ErrLines();
    ASSERT_EQ(errors.size(), 1u) << run.err;
    EXPECT_NE(errors[0].find("PlayerData.backup"), std::string::npos);
    const auto reports = Reports(run.OutLines());
    ASSERT_EQ(reports.size(), 1u);
    auto dump = RunBladeway({"prefs", "dump", "--data-dir", dir.Path()});
    EXPECT_EQ(dump.out, SavedRecord(1, reports[0].money, reports[0].money) +
                            "PlayerData.backup={\"level\": 1, broken\n" + kConsentClosed);
}

// Every level played by the bot: one line each, in level order; enemies cut, the quick-time event
// taken near its peak, and the saved money is what the result windows showed, summed. Once through
// the catalogue, and for ten levels (past the catalogue the levels are drawn).
TEST(AutoplayTest, EachLevelReportsOneLineAndTheSavedMoneyIsTheirSum) {
    size_t catalogue = 0;
    {
        GameTestEngine e(GameTestSettings());
        auto data = e.System<engine::AssetCatalogue>().Get<Tarn::Core::Levels::LevelsData>("LevelsData");
        ASSERT_TRUE(data);
        catalogue = data->Count();
    }
    // The catalogue's size and ten (the same run when the catalogue holds ten).
    for (int levels : std::set<int>{static_cast<int>(catalogue), 10}) {
        SCOPED_TRACE(levels);
        test::TempDir dir;
        auto run = RunBladeway({"--headless", "--autoplay", "--levels", std::to_string(levels), "--seed", "5",
                                "--data-dir", dir.Path(), "--level-stats"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
        const auto reports = Reports(run.OutLines());
        // --level-stats: each level line is followed by that level's frames and CPU per frame.
        const auto lines = run.OutLines();
        int stats = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            int level = 0;
            unsigned long long frames = 0;
            double cpu = 0;
            if (std::sscanf(lines[i].c_str(), "level-stats level=%d frames=%llu cpu_us=%lf", &level, &frames, &cpu) !=
                3)
                continue;
            ++stats;
            ASSERT_GT(i, 0u);
            EXPECT_EQ(lines[i - 1].rfind("autoplay: level " + std::to_string(level) + " ", 0), 0u) << lines[i - 1];
            EXPECT_GT(frames, 100u) << lines[i];
            EXPECT_GT(cpu, 0) << lines[i];
        }
        EXPECT_EQ(stats, levels);
        ASSERT_EQ(reports.size(), static_cast<size_t>(levels));
        for (int i = 0; i < levels; ++i) {
            EXPECT_EQ(reports[i].level, i + 1) << "the number the in-run window showed";
            // The bot aims at the lane covering most of each row: every enemy and the boss are cut.
            EXPECT_GT(reports[i].placed, 1) << "level " << i + 1;
            EXPECT_EQ(reports[i].cuts, reports[i].placed) << "level " << i + 1;
            // Tapped near the peak: well above the minimum, and the run money holds the points.
            EXPECT_GT(reports[i].qte, 50) << "level " << i + 1;
            // Each enemy pays one, the boss's cutscene cut pays nothing: the boss is among the cuts.
            EXPECT_EQ(reports[i].money, reports[i].cuts - 1 + reports[i].qte) << "level " << i + 1;
        }
        auto dump = RunBladeway({"prefs", "dump", "--data-dir", dir.Path()});
        EXPECT_EQ(dump.out, SavedRecord(levels, TotalMoney(reports), reports.back().money) + kConsentClosed);
    }
}

} // namespace

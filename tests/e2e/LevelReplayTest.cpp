// A level played by a finger script, recorded, and replayed from the recording: the replay gives
// the same log and the same save, through the run, the boss cutscene's quick-time tap and the
// result.
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>

#include "TestSupport.h"

using test::RunBladeway;

namespace {

// Start tap, a steering drag through the first enemies, then a tap every 12 frames over the
// stretch where the quick-time event opens, high on the screen, away from the result's button.
std::string FingerScript() {
    std::ostringstream s;
    s << "bladeway-input 1\n"
         "30 down 0 540 1500\n32 up 0 540 1500\n"
         "60 down 0 540 1500\n90 move 0 600 1500\n150 move 0 480 1500\n240 move 0 560 1500\n330 up 0 560 1500\n";
    for (int frame = 560; frame <= 760; frame += 12)
        s << frame << " down 0 540 1500\n" << frame + 2 << " up 0 540 1500\n";
    s << "end 1000\n";
    return s.str();
}

std::string SavedPlayer(const std::string& dataDir) {
    auto dump = RunBladeway({"prefs", "dump", "--data-dir", dataDir});
    for (const auto& line : dump.OutLines())
        if (line.rfind("PlayerData=", 0) == 0) return line;
    return "";
}

TEST(LevelReplayTest, ARecordedLevelReplaysToTheSameLogAndSave) {
    test::TempDir dir;
    test::WriteFile(dir.File("finger.txt"), FingerScript());
    const std::string played = dir.File("played"), replayed = dir.File("replayed");

    auto first = RunBladeway({"--headless", "--input", dir.File("finger.txt"), "--record", dir.File("recorded.txt"),
                              "--seed", "3", "--data-dir", played});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.err, "");
    EXPECT_NE(first.out.find("Lvl started 0\n"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("resultWon"), std::string::npos) << "the boss cutscene ended the level as a win";

    // The replay takes its seed from the recording.
    auto second = RunBladeway({"--headless", "--input", dir.File("recorded.txt"), "--data-dir", replayed});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(second.out, first.out);

    const std::string save = SavedPlayer(played);
    ASSERT_NE(save, "");
    EXPECT_EQ(SavedPlayer(replayed), save);
    // A tap took quick-time points above the level's minimum of 10, on top of the enemies cut.
    const auto earned = save.find("\"lastEarned\":");
    ASSERT_NE(earned, std::string::npos) << save;
    EXPECT_GT(std::stoi(save.substr(earned + 13)), 10 + 1) << save;
}

// The bot's presses are a finger's: its recording replays without the bot to the same log (its level
// lines included) and the same save, ends on the recording's last frame, and records again to the
// same script.
TEST(LevelReplayTest, TheBotsRecordingReplaysWithoutTheBot) {
    test::TempDir dir;
    const std::string recorded = dir.File("bot.txt"), again = dir.File("again.txt");
    auto bot = RunBladeway({"--headless", "--autoplay", "--levels", "2", "--seed", "5", "--data-dir", dir.File("bot"),
                            "--record", recorded});
    ASSERT_EQ(bot.exitCode, 0) << bot.err;
    EXPECT_NE(bot.out.find("autoplay: level 2 "), std::string::npos) << bot.out;
    const std::string script = test::ReadFile(recorded);
    EXPECT_NE(script.find(" down 0 "), std::string::npos) << "the bot's presses are in the recording";

    auto replay = RunBladeway({"--headless", "--input", recorded, "--data-dir", dir.File("replay"), "--record", again});
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    EXPECT_EQ(replay.out, bot.out);
    EXPECT_EQ(replay.err, bot.err);
    // Every stored entry, the consent the bot's tap gave included.
    const auto dump = [](const std::string& dataDir) {
        return RunBladeway({"prefs", "dump", "--data-dir", dataDir}).out;
    };
    EXPECT_NE(dump(dir.File("bot")).find("PlayerData="), std::string::npos);
    EXPECT_EQ(dump(dir.File("replay")), dump(dir.File("bot")));
    EXPECT_EQ(test::ReadFile(again), script) << "the replay ran to the recording's last frame and no further";
}

// Cut off by --frames, the recording ends on its last frame: the bot's move after it was never
// delivered and is not in the script.
TEST(LevelReplayTest, ARecordingCutByTheFrameLimitHoldsOnlyDeliveredEvents) {
    test::TempDir dir;
    auto bot = RunBladeway({"--headless", "--autoplay", "--frames", "120", "--seed", "5", "--data-dir", dir.File("d"),
                            "--record", dir.File("bot.txt")});
    ASSERT_EQ(bot.exitCode, 0) << bot.err;
    const auto lines = test::SplitLines(test::ReadFile(dir.File("bot.txt")));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "end 120");
    int last = 0;
    for (const auto& line : lines)
        if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0]))) last = std::stoi(line);
    EXPECT_EQ(last, 120) << "the bot moves its finger every frame of the run, and not after it";
}

} // namespace

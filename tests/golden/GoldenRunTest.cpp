// The golden run: a recorded three-level input script (the bot's presses) replayed headless gives the
// stored log and saved preferences byte for byte. An intended change of the game's behaviour
// regenerates the three files with scripts/update-golden.sh, committed with the change and the
// reason in its message.
#include <gtest/gtest.h>

#include <filesystem>

#include "TestSupport.h"

namespace {

std::string Golden(const std::string& name) { return std::string(test::TestsDir()) + "/golden/" + name; }

// Where two texts first part: the line number (from 1) and both lines, for a readable failure.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
    const auto want = test::SplitLines(expected), got = test::SplitLines(actual);
    for (size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
        const std::string w = i < want.size() ? want[i] : "<end>", g = i < got.size() ? got[i] : "<end>";
        if (w != g) return "line " + std::to_string(i + 1) + ": expected '" + w + "', got '" + g + "'";
    }
    return "same lines, different line endings";
}

TEST(GoldenRunTest, ThreeRecordedLevelsReplayToTheStoredLogAndSave) {
    const std::string script = Golden("three-levels.input");
    ASSERT_TRUE(std::filesystem::exists(script)) << script;
    test::TempDir dir;
    auto run = test::RunBladeway({"--headless", "--input", script, "--data-dir", dir.Path()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string log = test::ReadFile(Golden("three-levels.log"));
    EXPECT_TRUE(run.out == log) << "the log differs from " << Golden("three-levels.log") << " at "
                                << FirstDifference(log, run.out)
                                << "; if the change is intended, run scripts/update-golden.sh";

    auto dump = test::RunBladeway({"prefs", "dump", "--data-dir", dir.Path()});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    const std::string save = test::ReadFile(Golden("three-levels.save"));
    EXPECT_TRUE(dump.out == save) << "the saved preferences differ from " << Golden("three-levels.save") << " at "
                                  << FirstDifference(save, dump.out)
                                  << "; if the change is intended, run scripts/update-golden.sh";
}

} // namespace

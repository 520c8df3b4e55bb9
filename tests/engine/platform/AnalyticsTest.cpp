/*
 * Checks what analytics events leave behind, both in the analytics.jsonl file of the data
 * directory and in the record kept in memory. Events are reported first and written by a flush, so
 * each test flushes before it reads.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "TestEngine.h"
#include "TestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Analytics.h"

namespace fs = std::filesystem;
using engine::Analytics;

namespace {

engine::EngineSettings InFolder(const std::string& dir) {
    engine::EngineSettings s;
    s.dataDirectory = dir;
    return s;
}

// Flushes after each event, so three calls make three separate write attempts. The full-disk test
// depends on this to show that one error covers them all.
void Report(const std::string& name) {
    Analytics::ReportEvent(name, {{"n", int32_t{1}}});
    Analytics::Flush();
}

TEST(AnalyticsTest, ALineLeftUnfinishedIsEndedBeforeTheNextAppend) {
    test::TempDir dir;
    // A killed process or a full disk left half a line behind.
    test::WriteFile(dir.File("analytics.jsonl"), "{\"event\": \"level_start\"}\n{\"event\": \"lev");
    // The torn file must exist before the engine starts, as it would after a crash in an earlier
    // run.
    TestEngine e(InFolder(dir.Path()), {engine::platform::Module()});
    Report("level_finish");
    const auto lines = test::SplitLines(test::ReadFile(dir.File("analytics.jsonl")));
    ASSERT_EQ(lines.size(), 3u) << test::ReadFile(dir.File("analytics.jsonl"));
    EXPECT_EQ(lines[1], "{\"event\": \"lev") << "the torn line is kept as it was, on its own";
    EXPECT_EQ(lines[2], R"({"event": "level_finish", "params": {"n": 1}})");
}

TEST(AnalyticsTest, AFullDiskIsReportedOncePerReasonAndThePlayGoesOn) {
    test::TempDir dir;
    // The system's always-full device stands in for a full disk, also for root.
    std::error_code ec;
    fs::create_symlink("/dev/full", dir.File("analytics.jsonl"), ec);
    if (ec || !fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
    TestEngine e(InFolder(dir.Path()), {engine::platform::Module()});
    engine::LogCapture log;
    for (int i = 0; i < 3; ++i) Report("level_start");
    const auto errors = log.Lines(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(dir.File("analytics.jsonl")), std::string::npos);
    EXPECT_NE(errors[0].find("the disk is full"), std::string::npos);
    // The record in memory still gets all three lines although none could be written to the file.
    EXPECT_EQ(Analytics::FlushedLines().size(), 3u);
}

TEST(AnalyticsTest, TheInMemoryRecordKeepsOnlyTheNewestLines) {
    TestEngine e{engine::EngineSettings{}, {engine::platform::Module()}};
    // Ten events more than the limit push out e0 to e9, so the oldest one left is e10 and the
    // newest carries the number MaxKeptLines + 9.
    for (size_t i = 0; i < Analytics::MaxKeptLines + 10; ++i) Analytics::ReportEvent("e" + std::to_string(i), {});
    Analytics::Flush();
    const auto& lines = Analytics::FlushedLines();
    ASSERT_EQ(lines.size(), Analytics::MaxKeptLines);
    EXPECT_EQ(lines.back(), R"({"event": "e)" + std::to_string(Analytics::MaxKeptLines + 9) + R"(", "params": {}})");
    EXPECT_EQ(lines.front(), R"({"event": "e10", "params": {}})");
}

} // namespace

/*
 * Checks what the game's analytics produce: the log lines of the level events, the JSON lines
 * written to a file, and the report of a run made from the game's own level events. The first two
 * tests call the events manager directly, while the last raises the game's events and lets a
 * component turn them into calls. Expected lines are compared as complete strings, so a change in
 * wording, spacing or field order fails here.
 */
#include <fstream>

#include "Game/GameManager.h"
#include "GameTestEngine.h"
#include "Tarn/Analytics/EventsManager.h"
#include "Tarn/Analytics/LvlEvents.h"
#include "TestEngine.h"
#include "engine/core/Log.h"
#include "engine/platform/Analytics.h"

using Tarn::Analytics::EventsManager;

// Names and values are joined without a separator, and the flag is written as False. The finish
// line repeats the start line's fields and appends result, time and progress.
TEST(EventsManager, LevelEventsWriteTheirExactLogLines) {
    GameTestEngine e(GameTestSettings());
    engine::LogCapture log;
    EventsManager::Instance().SendLevelStart(4, "Level_4", 4, 1, false, "standart");
    EventsManager::Instance().SendLevelFinish(4, "Level_4", 4, 1, "Lost", 75, 1, false, "standart");
    EXPECT_EQ(
        log.Lines(),
        (std::vector<std::string>{
            "SendEvent:  level_number4 level_nameLevel_4 level_count4 level_diffstandart level_loop1 level_randomFalse",
            "SendEvent:  level_number4 level_nameLevel_4 level_count4 level_diffstandart level_loop1 level_randomFalse "
            "resultLost time75 progress1"}));
}

TEST(EventsManager, EveryEventIsFlushedAtOnceAsOneJsonLine) {
    test::TempDir dir;
    GameTestEngine e(GameTestSettings("", dir.Path()));
    engine::LogCapture log;
    auto& events = EventsManager::Instance();
    events.SendLevelStart(0, "Level_0", 0, 1, false, "standart");
    // Nothing may wait in memory after the call returns, or a crash would lose it.
    EXPECT_TRUE(engine::Analytics::Buffered().empty());
    events.SendAdsAvaliable(EventsManager::AdsType::rewarded(), "result", EventsManager::Available::success(), true);
    // A missing text becomes a JSON null, for the placement here and for the result in the next
    // call.
    events.SendAdsStart(EventsManager::AdsType::inter(), std::nullopt, false, "ok");
    events.SendAdsWatch(EventsManager::AdsType::inter(), "next", true, std::nullopt);
    EXPECT_EQ(log.Lines().size(), 1u); // the ad events write no log line

    // Read while the engine is still running, so the lines must have reached the file without help
    // from its shutdown.
    std::ifstream in(dir.Path() + "/analytics.jsonl");
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    EXPECT_EQ(
        lines,
        (std::vector<std::string>{
            R"({"event": "level_start", "params": {"level_number": 0, "level_name": "Level_0", "level_count": 0, "level_diff": "standart", "level_loop": 1, "level_random": false}})",
            R"({"event": "video_ads_available", "params": {"ad_type": "rewarded", "placement": "result", "result": "success", "connection": true}})",
            R"({"event": "video_ads_started", "params": {"ad_type": "interstitial", "placement": null, "result": "ok", "connection": false}})",
            R"({"event": "video_ads_watch", "params": {"ad_type": "interstitial", "placement": "next", "result": null, "connection": true}})"}));
}

TEST(LvlEvents, ReportsTheRunWithItsTruncatedPlayTime) {
    GameTestEngine e(GameTestSettings());
    auto& obj = e.CreateObject("Analytics");
    obj.AddComponent<Tarn::Analytics::LvlEvents>();
    // The second argument is the clock's absolute time, so the run starts at 10.0.
    e.Frame(0.1f, 10.0);
    GameManager::LevelStarted().Raise(3);
    e.Frame(0.1f, 85.8); // 75.8 s later
    // The arguments arrive as the result Lost, progress 1 and level 3. From 10.0 to 85.8 are 75.8
    // seconds, reported as 75 where rounding would give 76.
    GameManager::LevelFinished().Raise(false, 1, 3);
    const auto& lines = engine::Analytics::FlushedLines();
    // The first line is the start event; the finish event follows it.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(
        lines[1],
        R"({"event": "level_finish", "params": {"level_number": 3, "level_name": "Level_3", "level_count": 3, "level_diff": "standart", "level_loop": 1, "level_random": false, "result": "Lost", "time": 75, "progress": 1}})");
}

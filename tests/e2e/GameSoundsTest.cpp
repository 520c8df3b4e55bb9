// A level played by the bot in process is heard at its moments: the audio system's record holds
// the swish and the cut of the runner's attacks, the quick-time tap and its coins, the boss slice
// and the win jingle, in the order the run reaches them.
#include <gtest/gtest.h>

#include <algorithm>

#include "Autoplay.h"
#include "Feedback/GameSounds.h"
#include "GameTestEngine.h"
#include "TestEngine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

TEST(GameSounds, ABotsLevelPlaysEachSoundAtItsMoment) {
    engine::LogCapture log;
    // The bot's finger reaches the game as a player's does: through Input and the pointer event system.
    GameTestEngine e(GameTestSettings(),
                     {engine::physics::Module(), engine::animation::Module(), engine::camerarig::Module(),
                      engine::timeline::Module(), engine::platform::Module(), engine::ui::Module(),
                      engine::audio::Module(), engine::slicing::Module()});
    auto& audio = e.System<engine::AudioSystem>();
    audio.KeepRecord(true);
    ASSERT_NE(e.Scenes().LoadScene("Gameplay"), nullptr);
    bladeway_app::Autoplay bot(true, 1);
    for (int frame = 0; frame < 60 * 60 && !bot.Done(); ++frame) {
        e.RunFrames(1);
        bot.AfterFrame();
    }
    ASSERT_TRUE(bot.Done());
    std::vector<std::string> clips;
    for (auto& start : audio.Record()) clips.push_back(start.clip);
    auto first = [&](const char* clip) { return std::find(clips.begin(), clips.end(), clip) - clips.begin(); };
    auto count = [&](const char* clip) { return std::count(clips.begin(), clips.end(), clip); };
    for (const char* clip : {GameSounds::BladeSwish, GameSounds::EnemyCut, GameSounds::QteTap, GameSounds::Coin,
                             GameSounds::BossSlice, GameSounds::WinJingle})
        EXPECT_GE(count(clip), 1) << clip;
    EXPECT_EQ(count(GameSounds::EnemyCut), count(GameSounds::BladeSwish)) << "every side attack cuts one enemy";
    EXPECT_EQ(count(GameSounds::WinJingle), 1);
    EXPECT_LT(first(GameSounds::EnemyCut), first(GameSounds::QteTap));
    EXPECT_LT(first(GameSounds::QteTap), first(GameSounds::BossSlice));
    EXPECT_LT(first(GameSounds::BossSlice), first(GameSounds::WinJingle));
    for (auto& line : log.Lines(engine::LogLevel::Warning))
        EXPECT_EQ(line.find("no audio required"), std::string::npos);

    // Where a player expects a sound: the tap that starts the level, the consent dialog's CONTINUE
    // (the game's click), the quick-time meter opening before its tap; and from the start to the
    // meter no stretch of silence longer than two seconds (the runner's footsteps).
    EXPECT_EQ(count(GameSounds::LevelStart), 1);
    EXPECT_LT(first(GameSounds::LevelStart), first(GameSounds::BladeSwish));
    EXPECT_GE(count(GameSounds::ButtonClick), 1) << "the consent dialog's CONTINUE";
    EXPECT_EQ(count(GameSounds::QteOpen), 1);
    EXPECT_LT(first(GameSounds::QteOpen), first(GameSounds::QteTap));
    EXPECT_GT(count(GameSounds::Footstep), 10);
    const auto& starts = audio.Record();
    const uint64_t from = starts[static_cast<size_t>(first(GameSounds::LevelStart))].frame;
    const uint64_t to = starts[static_cast<size_t>(first(GameSounds::QteOpen))].frame;
    uint64_t last = from, longest = 0;
    for (const auto& start : starts)
        if (start.frame >= from && start.frame <= to) {
            longest = std::max(longest, start.frame - last);
            last = start.frame;
        }
    EXPECT_LE(longest, 120u) << "frames of silence while running";
}

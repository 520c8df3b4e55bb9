// A level played by the bot in process is heard at its moments: the audio system's record holds
// the swish and the cut of the runner's attacks, the quick-time tap and its coins, the boss slice
// and the win jingle, in the order the run reaches them.
#include <gtest/gtest.h>

#include <algorithm>

#include "Autoplay.h"
#include "Game/GameSounds.h"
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
}

#include <gtest/gtest.h>

#include "CommandLine.h"
#include "GameSettings.h"
#include "TestSupport.h"
#include "engine/core/Log.h"

using bladeway_app::ReadGameSettings;

TEST(GameSettings, SoundIsOnUnlessTheFileSwitchesItOff) {
    struct Case {
        const char* file; // null: no file
        bool sound;
        bool warns;
    } cases[] = {
        {nullptr, true, false},
        {R"({"sound": false})", false, false},
        {R"({"sound": true, "other": 3})", true, false},  // settings of other parts are theirs to read
        {R"({"sound": "off"})", true, true},               // wrong type: defaults, one warning
        {"{\"sound\": fal", true, true},                    // damaged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "(no file)");
        test::TempDir dir;
        if (c.file) test::WriteFile(dir.File("settings.json"), c.file);
        engine::LogCapture log;
        EXPECT_EQ(ReadGameSettings(dir.Path()).sound, c.sound);
        ASSERT_EQ(log.Lines(engine::LogLevel::Warning).size(), c.warns ? 1u : 0u);
        if (c.warns) {
            EXPECT_EQ(log.Lines(engine::LogLevel::Warning)[0].rfind(dir.File("settings.json"), 0), 0u) << "names the file";
            EXPECT_EQ(test::ReadFile(dir.File("settings.json")), c.file) << "left as it is";
        }
    }
}

TEST(GameSettings, MuteIsACommandLineSwitch) {
    auto parsed = bladeway_app::ParseCommandLine({"--headless", "--mute"});
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(parsed.Value().mute);
    EXPECT_FALSE(bladeway_app::ParseCommandLine({"--headless"}).Value().mute);
}

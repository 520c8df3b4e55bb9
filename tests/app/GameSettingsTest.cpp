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
        {R"({"sound": true, "other": 3})", true, false}, // settings of other parts are theirs to read
        {R"({"ads": {"sdkKey": 5}, "sound": false})", false, false},
        {R"({"sound": "off"})", true, true}, // wrong type: defaults, one warning
        {"{\"sound\": fal", true, true},     // damaged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "(no file)");
        test::TempDir dir;
        if (c.file) test::WriteFile(dir.File("settings.json"), c.file);
        engine::LogCapture log;
        EXPECT_EQ(ReadGameSettings(dir.Path()).sound, c.sound);
        ASSERT_EQ(log.Lines(engine::LogLevel::Warning).size(), c.warns ? 1u : 0u);
        if (c.warns) {
            EXPECT_EQ(log.Lines(engine::LogLevel::Warning)[0].rfind(dir.File("settings.json"), 0), 0u)
                << "names the file";
            EXPECT_EQ(test::ReadFile(dir.File("settings.json")), c.file) << "left as it is";
        }
    }
}

// The file holds the ads' secrets too: its warning names the file and the fault, and quotes none
// of its text (the JSON reader's own message for a syntax error quotes the text it stopped at).
TEST(GameSettings, TheWarningForADamagedFileQuotesNothingOfIt) {
    const std::string secret = "SECRET-KEY-5f3a9c";
    const struct {
        const char* name;
        std::string file;
        std::string reason; // in the warning
    } cases[] = {
        {"cut off inside the secret", R"({"sound": true, "ads": {"sdkKey": ")" + secret, "not a JSON object"},
        {"a line break inside the secret", "{\"ads\": {\"sdkKey\": \"" + secret + "\n\"}}", "not a JSON object"},
        {"the secret as the sound switch", R"({"ads": {"sdkKey": ")" + secret + R"("}, "sound": ")" + secret + "\"}",
         "/sound: expected true or false"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        test::WriteFile(dir.File("settings.json"), c.file);
        engine::LogCapture log;
        EXPECT_TRUE(ReadGameSettings(dir.Path()).sound);
        const auto warnings = log.Lines(engine::LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u) << testing::PrintToString(log.Lines());
        EXPECT_EQ(warnings[0].rfind(dir.File("settings.json") + ": ", 0), 0u) << warnings[0];
        EXPECT_NE(warnings[0].find(c.reason), std::string::npos) << warnings[0];
        for (const auto& line : log.Lines()) EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
    }
}

TEST(GameSettings, MuteIsACommandLineSwitch) {
    auto parsed = bladeway_app::ParseCommandLine({"--headless", "--mute"});
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(parsed.Value().mute);
    EXPECT_FALSE(bladeway_app::ParseCommandLine({"--headless"}).Value().mute);
}

// The start window's sound switch: a press mutes the game at once and keeps the choice in the
// data directory's settings file beside the members of the other parts of the game; a settings file
// that is not a JSON object is left as it is, with one warning naming it.
#include <gmock/gmock.h>

#include "Common/SettingsFile.h"
#include "Feedback/MuteButton.h"
#include "GameTestEngine.h"
#include "TestSupport.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

using Feedback::MuteButton;

namespace {

// The engine is declared after the folder and the log, so it is destroyed first and both outlive
// it. The log also exists before Start(), so warnings from loading are counted. The mute pointer
// belongs to the loaded scene and is valid only while the engine lives.
struct SoundSwitch {
    test::TempDir dir;
    engine::LogCapture log;
    std::unique_ptr<GameTestEngine> e;
    MuteButton* mute = nullptr;
    // Any settings file must be written before this call, since the scene loads here. The function
    // returns void because ASSERT_NE needs that.
    void Start() {
        auto modules = UiModules();
        for (auto& m : GameplayModules()) modules.push_back(m);
        // The audio module is added by hand because Muted() asks the AudioSystem for its state.
        modules.push_back(engine::audio::Module());
        modules.push_back(engine::slicing::Module());
        e = std::make_unique<GameTestEngine>(GameTestSettings("", dir.Path()), modules);
        EXPECT_NE(e->Scenes().LoadScene("Gameplay"), nullptr);
        e->RunFrames(2);
        mute = e->FindFirst<MuteButton>();
        ASSERT_NE(mute, nullptr);
    }
    bool Muted() { return e->System<engine::AudioSystem>().Muted(); }
    // Reads from disk at each call, so a test sees what was really saved and not a cached copy.
    std::string File() { return test::ReadFile(dir.File(SettingsFile::Name)); }
};

TEST(MuteButton, APressMutesAtOnceAndTheSettingsFileKeepsItBesideTheOtherMembers) {
    SoundSwitch s;
    const std::string ads = R"({"fillRate": 0.5})";
    // One nested object and one array stand in for other parts' settings; both must survive a
    // rewrite that only concerns the sound.
    test::WriteFile(s.dir.File(SettingsFile::Name), R"({"ads": )" + ads + R"(, "theirs": [1, 2]})");
    s.Start();
    ASSERT_FALSE(s.Muted());
    EXPECT_EQ(s.mute->label->GetText(), "SOUND ON");
    s.mute->button->Press();
    EXPECT_TRUE(s.Muted());
    EXPECT_EQ(s.mute->label->GetText(), "SOUND OFF");
    // Substring matches leave the order of members free but fix the spacing, with one space after
    // the colon.
    EXPECT_THAT(s.File(), ::testing::HasSubstr(R"("sound": false)"));
    EXPECT_THAT(s.File(), ::testing::HasSubstr(R"("fillRate": 0.5)")) << "the ads' member is kept";
    EXPECT_THAT(s.File(), ::testing::HasSubstr(R"("theirs")"));
    s.mute->button->Press();
    EXPECT_FALSE(s.Muted());
    EXPECT_THAT(s.File(), ::testing::HasSubstr(R"("sound": true)"));
    EXPECT_EQ(s.log.Count(engine::LogLevel::Warning), 0u) << ::testing::PrintToString(s.log.Lines());
}

TEST(MuteButton, ASettingsFileThatIsNotAnObjectIsLeftAsItIs) {
    SoundSwitch s;
    test::WriteFile(s.dir.File(SettingsFile::Name), "[1, 2, 3]");
    s.Start();
    s.mute->button->Press();
    // The second press brings the sound back on and gives a repeated warning its chance to show
    // up.
    s.mute->button->Press();
    EXPECT_FALSE(s.Muted()) << "the switch still works";
    EXPECT_EQ(s.File(), "[1, 2, 3]");
    const auto warnings = s.log.Lines(engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u) << "once, not at every press: " << ::testing::PrintToString(warnings);
    // The whole line is compared, so the warning has to begin with the file's full path.
    EXPECT_EQ(warnings[0], s.dir.File(SettingsFile::Name) + ": not a JSON object; the sound setting is not saved");
}

TEST(MuteButton, WithoutASettingsFileOneIsMade) {
    SoundSwitch s;
    s.Start();
    s.mute->button->Press();
    // Nothing was written to the folder beforehand, so the file read here comes from the press.
    EXPECT_THAT(s.File(), ::testing::HasSubstr(R"("sound": false)"));
}

} // namespace

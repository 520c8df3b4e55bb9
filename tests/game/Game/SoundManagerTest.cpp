/*
 * Plays sounds by name through a manager loaded from a scene and checks which copies of a template
 * it makes, restarts and destroys. Each test builds one Sounds, which writes the scene, adds two
 * in-memory clips of known length and loads it; time then moves only in the fixed frames the test
 * asks for. Whether a copy still counts as playing therefore depends on the seconds stepped.
 * Results are read from the manager's lists of copies and playing sounds, the audio system's
 * record and the captured log. The manager is reached through its static instance, so the scene
 * has to be loaded first.
 */
#include "Game/SoundManager.h"
#include "GameTestEngine.h"
#include "TestEngine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/io/AssetCatalogue.h"

namespace {

// A sound manager with the templates "hit" (0.5 s, pitch 1.5), "hum" (1 s) and a second "hit"
// that must never be used, loaded from a scene file; the audio system keeps its record.
struct Sounds {
    // Members are destroyed in reverse order, so the engine goes before the log capture and before
    // the folder its content came from.
    test::TempDir content;
    engine::LogCapture log;
    std::unique_ptr<GameTestEngine> e;
    engine::AudioSystem* audio = nullptr;

    // extraTemplate is raw JSON for a fourth template. It must begin with a comma and give its
    // AudioSource the id 14, because a reference to 14 joins the list whenever the text is not
    // empty.
    explicit Sounds(const std::string& extraTemplate = "") {
        WriteIn(content, "Sounds.scene.json",
                R"({"objects": [
          {"name": "Sounds", "components": [{"type": "SoundManager", "fields": {
              "audioSources": [{"ref": 11}, {"ref": 12}, {"ref": 13})" +
                    std::string(extraTemplate.empty() ? "" : ", {\"ref\": 14}") + R"(]}}],
           "children": [{"name": "Templates", "active": false, "children": [
             {"name": "Hit", "components": [{"type": "AudioSource", "id": 11, "fields": {"clip": "hit", "pitch": 1.5}}]},
             {"name": "Hum", "components": [{"type": "AudioSource", "id": 12, "fields": {"clip": "hum"}}]},
             {"name": "HitAgain", "components": [{"type": "AudioSource", "id": 13, "fields": {"clip": "hit", "volume": 0.1}}]})" +
                    extraTemplate + R"(]}]}]})");
        e = std::make_unique<GameTestEngine>(GameTestSettings(content.Path()), std::vector{engine::audio::Module()});
        audio = e->FindSystem<engine::AudioSystem>();
        audio->KeepRecord(true);
        // Both clips enter the catalogue before the scene loads, so the templates can find them by
        // name. 22050 samples at 44100 a second last 0.5 s, and 44100 last 1 s.
        e->System<engine::AssetCatalogue>().Add(
            "hit", engine::AudioClip::FromSamples("hit", std::vector<int16_t>(22050, 100), 1, 44100));
        e->System<engine::AssetCatalogue>().Add(
            "hum", engine::AudioClip::FromSamples("hum", std::vector<int16_t>(44100, 100), 1, 44100));
        // A constructor cannot hold an ASSERT, which returns from the function, so a failed load
        // is recorded here and the test body still runs.
        EXPECT_NE(e->Scenes().LoadScene("Sounds"), nullptr);
    }
    SoundManager& Manager() { return *SoundManager::Instance(); }
    size_t Copies() { return Manager().instantiatedAudioSources.size(); }
    // An index past the last copy throws from at(). The reference is good only until the manager
    // destroys that copy.
    engine::AudioSource& Copy(size_t i) { return *Manager().instantiatedAudioSources.at(i).Get(); }
    size_t Playing() { return Manager().playingSoundAudioSourcesList.size(); }
    // Steps whole frames of 0.05 s, rounding up. The small margin keeps the summed rounding error
    // of t from adding a frame: 0.2 s gives exactly four.
    void Seconds(float s) {
        for (float t = 0; t < s - 1e-4f; t += 0.05f) e->Frame(0.05f);
    }
    // Counts lines equal to the whole text, not lines that merely contain it.
    int Count(const std::string& line) {
        int n = 0;
        for (auto& l : log.Lines()) n += l == line;
        return n;
    }
};

} // namespace

TEST(SoundManager, OverlappingPlaysGetTheirOwnCopiesAndAnIdleCopyIsReusedAfterItsLength) {
    Sounds s;
    s.Manager().PlaySound("hit", false);
    ASSERT_EQ(s.Copies(), 1u);
    s.Seconds(0.2f);
    s.Manager().PlaySound("hit", false); // still counted as playing: an extra copy, sounding by itself
    s.Manager().PlaySound("hit", false);
    ASSERT_EQ(s.Copies(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(s.Copy(i).IsPlaying()) << "copy " << i;
    EXPECT_EQ(s.Copy(1).Owner().Parent(), &s.Manager().Owner());
    EXPECT_EQ(s.audio->Record().size(), 3u);

    s.Seconds(0.6f); // every copy's clip length has passed
    EXPECT_EQ(s.Playing(), 0u);
    s.Manager().PlaySound("hit", false);
    s.Manager().PlaySound("hum", false);
    // Longer than "hit" but shorter than "hum", so at the next request the "hit" copy is idle
    // while the "hum" copy still counts as playing.
    s.Seconds(0.6f);
    s.Manager().PlaySound("hit", false);
    EXPECT_EQ(s.Copies(), 4u) << "later requests restart the first idle copy instead of copying";
    // No frame has run since the request, so a restarted copy stands exactly at 0.
    EXPECT_EQ(s.Copy(0).Time(), 0.0f);
    EXPECT_TRUE(s.Copy(0).IsPlaying());
    // The first template of a name wins: no copy of the second "hit" template was made.
    for (size_t i = 0; i < s.Copies(); ++i) EXPECT_EQ(s.Copy(i).volume, 1.0f);
}

TEST(SoundManager, ALoopingSoundCountsAsPlayingForOneLengthOnly) {
    Sounds s;
    s.Manager().PlaySound("hum", true);
    ASSERT_EQ(s.Copies(), 1u);
    EXPECT_TRUE(s.Copy(0).loop);
    // Just over the 1 s length of "hum". The playing list goes by clip length, so it drops the
    // copy although the source is still sounding.
    s.Seconds(1.1f);
    EXPECT_TRUE(s.Copy(0).IsPlaying()) << "it loops on";
    EXPECT_EQ(s.Playing(), 0u);
    // Cleared by hand so that the later check proves the request writes the flag and does not just
    // find it left over.
    s.Copy(0).loop = false;
    s.Manager().PlaySound("hum", true);
    EXPECT_EQ(s.Copies(), 1u) << "the same copy restarts";
    EXPECT_TRUE(s.Copy(0).loop) << "and its loop flag is set again";
    EXPECT_EQ(s.Playing(), 1u);
}

TEST(SoundManager, SoundSpeedSetsThePitchOfTheChosenCopyButNotOfAnExtraOne) {
    Sounds s;
    s.Manager().SetSoundSpeed(2);
    s.Manager().PlaySound("hit", false);
    EXPECT_FLOAT_EQ(s.Copy(0).pitch, 2);
    s.Manager().PlaySound("hit", false); // overlapping: the extra copy keeps the template's pitch
    ASSERT_EQ(s.Copies(), 2u);
    EXPECT_FLOAT_EQ(s.Copy(1).pitch, 1.5f);
    // A new speed reaches every existing copy, including the extra one that started at the
    // template's 1.5.
    s.Manager().SetSoundSpeed(0.5f);
    EXPECT_FLOAT_EQ(s.Copy(0).pitch, 0.5f);
    EXPECT_FLOAT_EQ(s.Copy(1).pitch, 0.5f);
    EXPECT_FLOAT_EQ(s.Manager().SoundSpeed(), 0.5f);
}

TEST(SoundManager, ANameWithoutATemplateWarnsAtEveryRequestAndChangesNothing) {
    Sounds s;
    s.Manager().PlaySound("hit", false);
    s.Manager().PlaySound("roar", false);
    s.Manager().PlaySound("roar", true);
    // One line for each of the two "roar" requests: the warning is repeated, and the loop argument
    // makes no difference to it.
    EXPECT_EQ(s.Count("no audio required"), 2);
    EXPECT_EQ(s.Copies(), 1u);
    EXPECT_EQ(s.Playing(), 1u);
    EXPECT_EQ(s.audio->Record().size(), 1u);
}

TEST(SoundManager, TwoTemplatesOfOneClipAreReportedOnceAtLoad) {
    Sounds s;
    int warnings = 0;
    for (auto& l : s.log.Lines(engine::LogLevel::Warning)) warnings += l.find("'hit'") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(s.log.Contains("Sounds.scene.json")) << "the warning names the file";
}

TEST(SoundManager, AMissingClipFileIsOneWarningAndSilence) {
    Sounds s(R"(, {"name": "Gone", "components": [{"type": "AudioSource", "id": 14, "fields": {"clip": "gone"}}]})");
    ASSERT_NE(SoundManager::Instance(), nullptr) << "the scene loads without the sound";
    // The missing clip was already reported during the load, so this count is the baseline the
    // later requests must not raise.
    const size_t warningsAtLoad = s.log.Count(engine::LogLevel::Warning);
    EXPECT_TRUE(s.log.Contains("Sounds.scene.json: asset 'gone' not found"));
    for (int i = 0; i < 3; ++i) {
        s.Manager().PlaySound("gone", false);
        s.Seconds(0.1f);
    }
    // Two requests with no frame between them, after the spaced ones above, so overlapping
    // requests for the silent template are covered too.
    s.Manager().PlaySound("gone", false);
    s.Manager().PlaySound("gone", false);
    EXPECT_EQ(s.log.Count(engine::LogLevel::Warning), warningsAtLoad) << "no further warning";
    EXPECT_EQ(s.log.Count(engine::LogLevel::Error), 0u);
    EXPECT_TRUE(s.audio->Record().empty()) << "nothing sounded";
}

TEST(SoundManager, TheManagerSurvivesSceneLoads) {
    Sounds s;
    s.Manager().PlaySound("hit", false);
    // The manager lives in the persistent scene and not in the one it was loaded from, which is
    // why loading another scene leaves it and its copies in place.
    EXPECT_EQ(s.Manager().Owner().OwnerScene(), &s.e->Scenes().PersistentScene());
    WriteIn(s.content, "Other.scene.json", R"({"objects": [{"name": "Empty"}]})");
    // The file was written after the engine started, so the catalogue has to look at the folder
    // again before the scene can be loaded by name.
    s.e->System<engine::AssetCatalogue>().Rescan();
    ASSERT_NE(s.e->Scenes().LoadScene("Other"), nullptr);
    s.e->RunFrames(2);
    ASSERT_NE(SoundManager::Instance(), nullptr);
    EXPECT_EQ(s.Copies(), 1u);
}

TEST(SoundManager, AnIdleCopyIsRestartedBeforeAnotherCopyIsMade) {
    Sounds s;
    s.Manager().PlaySound("hit", false);
    s.Seconds(0.2f);
    s.Manager().PlaySound("hit", false); // the first still counts as playing: a second copy
    ASSERT_EQ(s.Copies(), 2u);
    // The first copy is now at 0.2 + 0.35 = 0.55 s, past its 0.5 s, while the second is at 0.35 s.
    s.Seconds(0.35f); // the first copy's length has passed, the second's not yet
    s.Manager().PlaySound("hit", true);
    EXPECT_EQ(s.Copies(), 2u) << "the idle first copy plays again";
    EXPECT_TRUE(s.Copy(0).IsPlaying());
    EXPECT_EQ(s.Copy(0).Time(), 0.0f);
    EXPECT_TRUE(s.Copy(0).loop);
    // No speed was set, so the chosen copy plays at the manager's own speed of 1 and not at the
    // template's 1.5.
    EXPECT_FLOAT_EQ(s.Copy(0).pitch, 1);
}

TEST(SoundManager, IdleCopiesBeyondTheBoundAreDestroyedAndTheKeptOnesServeLaterPlays) {
    Sounds s;
    constexpr size_t kOverlapping = SoundManager::MaxCopiesKeptPerClip + 5;
    for (size_t i = 0; i < kOverlapping; ++i) s.Manager().PlaySound("hit", false);
    s.Manager().PlaySound("hum", false);
    ASSERT_EQ(s.Copies(), kOverlapping + 1);
    // These references turn false once their object is destroyed, so they show which copies went.
    // Copies stand in the order they were made: the earliest "hit" copies are kept, the five after
    // them go, and "hum" sits last at index kOverlapping.
    std::vector<engine::Ref<engine::SceneObject>> made;
    for (size_t i = 0; i < s.Copies(); ++i) made.emplace_back(&s.Copy(i).Owner());
    s.Seconds(0.6f);
    EXPECT_EQ(s.Copies(), SoundManager::MaxCopiesKeptPerClip + 1) << "a few copies of \"hit\", and \"hum\"";
    for (size_t i = 0; i < made.size(); ++i)
        EXPECT_EQ(static_cast<bool>(made[i]), i < SoundManager::MaxCopiesKeptPerClip || i == kOverlapping)
            << "copy " << i;
    // Every later burst of plays is served by the kept copies, and grows nothing for good.
    for (int burst = 0; burst < 3; ++burst) {
        // Each burst asks for five more than are kept, so extra copies are made again and must be
        // gone once their length has passed.
        for (size_t i = 0; i < kOverlapping; ++i) s.Manager().PlaySound("hit", false);
        s.Seconds(0.6f);
        EXPECT_EQ(s.Copies(), SoundManager::MaxCopiesKeptPerClip + 1) << "burst " << burst;
    }
    // Counting the manager's children shows that dropped copies leave the scene tree as well as
    // the list. The two added ones are the "hum" copy and the holder.
    EXPECT_EQ(s.Manager().Owner().Children().size(), SoundManager::MaxCopiesKeptPerClip + 1 + 1)
        << "the copies and the templates' holder";
}

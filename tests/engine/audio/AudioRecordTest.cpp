/*
 * Exercises the audio system's list of started sounds, its mute switch and its handling of clips
 * that can't be loaded. Each test builds its own engine, drives AudioSource components through it,
 * and reads the outcome back from AudioSystem or from a LogCapture. A log capture has to exist
 * before the scene loads, because it is the load that gives the warning being counted.
 */
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "TestSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/AssetCatalogue.h"

using namespace engine;

namespace {
// 4410 mono samples at 44100 Hz make a clip of 0.1 s. The constant value 50 is not zero, so a peak
// of exactly 0 in the muted test can't come from the clip itself.
std::shared_ptr<AudioClip> Clip(const char* name) {
    return AudioClip::FromSamples(name, std::vector<int16_t>(4410, 50), 1, 44100);
}
} // namespace

TEST(AudioRecord, EveryStartIsRecordedWithItsClipAndPitchWhileTheRecordIsOn) {
    TestEngine e(SilentSettings(), {audio::Module()});
    auto& audio = e.System<AudioSystem>();
    auto& s = e.CreateObject("Bell").AddComponent<AudioSource>();
    s.playOnAwake = false;
    s.SetClip(Clip("bell"));
    s.Play();
    EXPECT_TRUE(audio.Record().empty()) << "off unless asked for";
    // The start made before this call is not added afterwards: the second Play is the one entry
    // found below.
    audio.KeepRecord(true);
    s.pitch = 2;
    s.loop = true;
    s.Play();
    ASSERT_EQ(audio.Record().size(), 1u);
    EXPECT_EQ(audio.Record()[0].clip, "bell");
    EXPECT_EQ(audio.Record()[0].source, "Bell");
    EXPECT_FLOAT_EQ(audio.Record()[0].pitch, 2);
    EXPECT_TRUE(audio.Record()[0].loop);
}

TEST(AudioRecord, MutedSourcesKeepTheirPlayState) {
    TestEngine e;
    auto& audio = e.AddSystem<AudioSystem>(AudioSystem::Device::Loopback, 44100);
    audio.SetMuted(true);
    auto& s = e.CreateObject("Bell").AddComponent<AudioSource>();
    s.playOnAwake = false;
    s.SetClip(Clip("bell"));
    s.Play();
    // 0.05 s is half of the clip, so a running source must still be playing.
    e.Frame(0.05f);
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_NEAR(s.Time(), 0.05f, 1e-4);
    float loudest = 0;
    for (float v : audio.RenderSamples(2205)) loudest = std::max(loudest, std::abs(v));
    EXPECT_EQ(loudest, 0.0f) << "the device plays nothing";
    EXPECT_TRUE(audio.Muted());
}

TEST(AudioRecord, AMissingClipFileLeavesTheSceneLoadedWithOneWarningForAllItsCopies) {
    RegisterModules(AllModules());
    test::TempDir dir;
    test::WriteFile(dir.File("Quiet.scene.json"), R"({"objects": [
      {"name": "A", "components": [{"type": "AudioSource", "fields": {"clip": "absent", "playOnAwake": true}}]},
      {"name": "B", "components": [{"type": "AudioSource", "fields": {"clip": "absent"}}]}]})");
    test::WriteFile(dir.File("broken.wav"), "RIFF not really a sound");
    test::WriteFile(
        dir.File("Broken.scene.json"),
        R"({"objects": [{"name": "C", "components": [{"type": "AudioSource", "fields": {"clip": "broken"}}]}]})");
    EngineSettings settings = SilentSettings();
    settings.contentRoots = {dir.Path()};
    TestEngine e(settings, {audio::Module()});
    auto& audio = e.System<AudioSystem>();
    audio.KeepRecord(true);
    LogCapture log;
    ASSERT_NE(e.Scenes().LoadScene("Quiet"), nullptr);
    SceneObject* a = e.Scenes().ActiveScene()->RootObjects().at(0);
    // The copy is a third source with the same absent clip, after A and B, and each is also told
    // to play below; together they may log one warning.
    ASSERT_NE(Instantiate(*a), nullptr);
    e.RunFrames(2);
    for (auto* s : e.FindAll<AudioSource>()) s->Play();
    ASSERT_EQ(log.Lines(LogLevel::Warning).size(), 1u);
    EXPECT_NE(log.Lines(LogLevel::Warning)[0].find("Quiet.scene.json: asset 'absent' not found"), std::string::npos);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_TRUE(audio.Record().empty());

    // Drops the warning about the absent clip, so the next count covers the second load alone.
    log.Clear();
    ASSERT_NE(e.Scenes().LoadScene("Broken"), nullptr) << "an unreadable sound file does not stop the load either";
    ASSERT_EQ(log.Lines(LogLevel::Warning).size(), 1u);
    EXPECT_NE(log.Lines(LogLevel::Warning)[0].find("broken.wav"), std::string::npos) << log.Lines(LogLevel::Warning)[0];
}

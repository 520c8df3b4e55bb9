/*
 * Checks sound playback on two clocks: the play state, which follows engine frames, and the
 * device, which the tests with a loopback device move on by rendering samples. Those tests run a
 * frame and then render the matching number of samples, and measure the result by frequency,
 * audible length or loudness per channel. Others run without a device to check timing alone, load
 * real sound files through the asset catalogue, or start a separate process to try an OpenAL
 * driver.
 */
#include <gtest/gtest.h>

#include <sndfile.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>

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

// The loopback device and most clips share this rate, so a count of rendered samples converts
// straight to seconds of clip at pitch 1.
constexpr int kRate = 44100;

// The sample count is cut to a whole number, so 0.5 s at 22050 Hz gives 11025 samples. With a peak
// of 12000, two tones added together reach at most 24000, which is still inside the 16-bit limit
// of 32767.
std::vector<int16_t> Sine(float hz, float seconds, int rate = kRate) {
    std::vector<int16_t> s(static_cast<size_t>(seconds * static_cast<float>(rate)));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<int16_t>(12000 * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rate));
    return s;
}

// Strength of one frequency in the left channel of interleaved stereo samples (Goertzel).
double Power(const std::vector<float>& stereo, double hz, int rate) {
    const double w = 2 * std::numbers::pi * hz / rate, c = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    // The step of two skips the right channel; s1 and s2 carry the last two filter outputs from
    // one left sample to the next.
    for (size_t i = 0; i < stereo.size(); i += 2) {
        const double s = stereo[i] + c * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    // The result is a squared magnitude that is not divided by the sample count, so it grows with
    // the buffer. Compare only values taken from buffers of the same length.
    return s1 * s1 + s2 * s2 - c * s1 * s2;
}

// Builds an object with one source that starts only when the test calls Play. The object is
// created in the engine, so the returned reference must not be used after the object or the engine
// is destroyed.
AudioSource& MakeSource(Engine& e, const char* name, std::shared_ptr<AudioClip> clip, float pitch) {
    SceneObject& o = e.CreateObject(name);
    auto& s = o.AddComponent<AudioSource>();
    s.playOnAwake = false;
    s.SetClip(std::move(clip));
    s.pitch = pitch;
    return s;
}

TEST(AudioSourceTest, TwoSourcesOverlapAndKeepTheirOwnPitch) {
    TestEngine engine;
    auto& audio = engine.AddSystem<AudioSystem>(AudioSystem::Device::Loopback, kRate);
    ASSERT_TRUE(audio.HasDevice()) << "the loopback device should always open";
    auto tone = AudioClip::FromSamples("tone", Sine(440, 2), 1, kRate);
    auto& a = MakeSource(engine, "A", tone, 1.0f);
    auto& b = MakeSource(engine, "B", tone, 2.0f);
    a.Play();
    b.Play();
    // At pitch 2 the half second of game time moves B through 1.0 s of the clip. The clip lasts 2
    // s, so neither source reaches its end here.
    engine.Frame(0.5f);
    // 22050 sample frames are the same 0.5 s on the device, which brings its positions level with
    // the game's clock. The checks on DeviceTime allow 0.02 s, far more than those on Time.
    const auto samples = audio.RenderSamples(kRate / 2);
    EXPECT_TRUE(a.IsPlaying());
    EXPECT_TRUE(b.IsPlaying());
    EXPECT_NEAR(a.Time(), 0.5f, 1e-4);
    EXPECT_NEAR(b.Time(), 1.0f, 1e-4);
    EXPECT_NEAR(audio.DeviceTime(a), 0.5f, 0.02f);
    EXPECT_NEAR(audio.DeviceTime(b), 1.0f, 0.02f);
    // Both tones are in the mix: 440 Hz from A, 880 Hz from B; nothing in between.
    const double p440 = Power(samples, 440, kRate), p880 = Power(samples, 880, kRate),
                 p660 = Power(samples, 660, kRate);
    // 660 Hz belongs to neither source and serves as the background level. If both sources shared
    // one pitch, one of the two tones would be missing and its check would fail.
    EXPECT_GT(p440, 100 * p660);
    EXPECT_GT(p880, 100 * p660);
    EXPECT_NEAR(p440 / p880, 1.0, 0.5);
}

// Samples of the left channel louder than silence, first to last, in interleaved stereo.
size_t HeardSpan(const std::vector<float>& stereo) {
    // first begins beyond any possible frame index, so a non-empty buffer with nothing audible
    // ends with first above last and gives 0. Sound in frames 10 to 19 gives 19 - 10 + 1 = 10.
    // Quiet samples between the two ends are counted too, so zero crossings in a tone don't
    // shorten the span.
    size_t first = stereo.size(), last = 0;
    for (size_t i = 0; i < stereo.size(); i += 2)
        if (std::abs(stereo[i]) > 1e-4f) {
            first = std::min(first, i / 2);
            last = i / 2;
        }
    return first <= last ? last - first + 1 : 0;
}

// The play state ends on the game's clock, which counts a frame of the sound in the frame it
// starts; the device plays the clip to its end all the same. A stop from code stops it at once.
TEST(AudioSourceTest, AOneShotIsHeardWholeAndAStopSilencesAtOnce) {
    TestEngine engine;
    auto& audio = engine.AddSystem<AudioSystem>(AudioSystem::Device::Loopback, kRate);
    ASSERT_TRUE(audio.HasDevice());
    // 735 samples, the device's share of one game frame at 60 frames per second.
    const int frame = kRate / 60;
    // These lengths last 1.8, 4.8 and 9.6 game frames, so each clip ends partway through a frame,
    // where a device stopped along with the play state would cut off the tail.
    for (float seconds : {0.03f, 0.08f, 0.16f}) {
        SCOPED_TRACE(seconds);
        auto& s = MakeSource(engine, "Click", AudioClip::FromSamples("click", Sine(1000, seconds), 1, kRate), 1);
        for (int press = 0; press < 3; ++press) {
            s.Play();
            std::vector<float> heard;
            // Twenty frames are a third of a second, longer than the longest clip, so each press
            // ends in silence before the next one starts.
            for (int f = 0; f < 20; ++f) {
                engine.Frame(1.0f / 60);
                const auto block = audio.RenderSamples(frame);
                heard.insert(heard.end(), block.begin(), block.end());
            }
            EXPECT_FALSE(s.IsPlaying());
            // The tolerance is 1 ms, about 44 samples: the 0.03 s clip must be heard for 1323
            // samples, give or take 44.
            EXPECT_NEAR(static_cast<double>(HeardSpan(heard)), seconds * kRate, 0.001 * kRate) << "press " << press;
        }
        // Starts once more and renders only 367 samples. Even the shortest clip has 1323, so the
        // device is still in the middle of the sound when Stop is called.
        s.Play();
        engine.Frame(1.0f / 60);
        (void)audio.RenderSamples(frame / 2);
        s.Stop();
        EXPECT_EQ(HeardSpan(audio.RenderSamples(frame)), 0u) << "stopped from code";
        // Removes the source so that the next length is measured with no other source in the mix.
        engine.DestroyNow(s.Owner());
    }
}

TEST(AudioSourceTest, PlayStateFollowsTimeAndPitchWithoutADevice) {
    TestEngine engine(SilentSettings(), {audio::Module()});
    auto clip = AudioClip::FromSamples("beep", Sine(1000, 1), 1, kRate);
    auto& s = MakeSource(engine, "S", clip, 2.0f);
    EXPECT_FLOAT_EQ(s.ClipLength(), 1.0f);
    s.Play();
    engine.Frame(0.25f);
    // 0.25 s at pitch 2 is 0.5 s of the clip.
    EXPECT_NEAR(s.Time(), 0.5f, 1e-5);
    s.Pause();
    // Time passes while the source is paused, and the position must stay at 0.5 s for UnPause to
    // go on from there.
    engine.Frame(0.25f);
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_NEAR(s.Time(), 0.5f, 1e-5);
    s.UnPause();
    engine.Frame(0.3f); // 0.5 + 0.6 passes the end: a one-shot stops
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_EQ(s.Time(), 0.0f);
    s.loop = true;
    s.Play();
    engine.Frame(0.3f); // 0.6 s into the clip
    engine.Frame(0.3f); // 1.2 s: wrapped to 0.2 s
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_NEAR(s.Time(), 0.2f, 1e-4);
    s.Stop();
    EXPECT_FALSE(s.IsPlaying());
}

TEST(AudioSourceTest, PlayOnAwakeStartsWhenTheObjectBecomesActive) {
    TestEngine engine(SilentSettings(), {audio::Module()});
    engine.System<AssetCatalogue>().Add("chime", AudioClip::FromSamples("chime", Sine(500, 1), 1, kRate));
    SceneObject& o = engine.CreateObject("Sound");
    // The object is inactive before the source is added, so the source can't start before its clip
    // is set. The test leaves playOnAwake at its default and relies on that default starting the
    // sound.
    o.SetActive(false);
    auto& s = o.AddComponent<AudioSource>();
    s.clip = AssetRef<AudioClip>("chime");
    EXPECT_FALSE(s.IsPlaying());
    o.SetActive(true);
    EXPECT_TRUE(s.IsPlaying());
    o.SetActive(false);
    EXPECT_FALSE(s.IsPlaying());
}

TEST(AudioSourceTest, MissingClipWarnsOnceAndPlaysNothing) {
    TestEngine engine;
    SceneObject& o = engine.CreateObject("Speaker");
    auto& s = o.AddComponent<AudioSource>();
    s.playOnAwake = false;
    s.clip = AssetRef<AudioClip>("nope");
    // The whole list of warnings is compared below, so a second warning of any kind fails the test
    // as surely as a missing one.
    LogCapture capture;
    s.Play();
    s.Play();
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_EQ(capture.Lines(LogLevel::Warning),
              (std::vector<std::string>{"AudioSource 'Speaker': clip 'nope' not found; it plays nothing"}));
}

TEST(AudioClipTest, WavAndOggLoadByAssetName) {
    test::TempDir tmp;
    const std::filesystem::path dir = tmp.Path();
    // This rate differs from kRate, so the check on Frequency shows that the value was read from
    // the file.
    const auto tone = Sine(440, 0.5f, 22050);
    for (auto [file, format] : {std::pair{"hit.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
                                std::pair{"music.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS}}) {
        // When libsndfile opens a file for writing it takes the rate, channel count and format
        // from this struct, so they must be filled in before sf_open.
        SF_INFO info{};
        info.samplerate = 22050;
        info.channels = 1;
        info.format = format;
        SNDFILE* f = sf_open((dir / file).c_str(), SFM_WRITE, &info);
        ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
        sf_write_short(f, tone.data(), static_cast<sf_count_t>(tone.size()));
        // Closing completes the file; the catalogue could otherwise meet one with an unfinished
        // header or missing data.
        sf_close(f);
    }
    test::WriteFile((dir / "broken.wav").string(), "not a sound");

    RegisterModules(AllModules());
    EngineSettings settings;
    settings.contentRoots = {dir.string()};
    TestEngine engine(settings);
    for (const char* name : {"hit", "music"}) {
        auto clip = engine.System<AssetCatalogue>().Get<AudioClip>(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->Frequency(), 22050);
        EXPECT_NEAR(clip->Length(), 0.5f, 0.01f) << name;
    }
    LogCapture capture;
    auto broken = engine.System<AssetCatalogue>().Load("broken");
    EXPECT_FALSE(broken.Ok());
    EXPECT_NE(broken.ErrorMessage().find("broken.wav"), std::string::npos) << broken.ErrorMessage();
}

TEST(AudioSystemDeathTest, NoDeviceMeansSilenceAndOneInfoLine) {
#if GTEST_HAS_DEATH_TEST
    // In this style the child process runs the test program again from its start instead of
    // carrying on from a copy of the parent. The environment variable is set in the child, before
    // its engine opens a device, and never reaches the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // An unknown output driver, and the ALSA driver on a machine without a sound card (where one
    // opens, there is nothing to check): each run starts a fresh process, so OpenAL starts afresh.
    for (const char* driver : {"no-such-driver", "alsa"}) {
        // The child reports through its exit code: 0 when a device opened or the single expected
        // line was logged, 3 when the source did not count as playing without a device, 4 when the
        // log differed. The engine sits in an inner block so that it is shut down before the log
        // is read, since std::_Exit runs no destructors. The pattern ^$ demands an empty stderr.
        EXPECT_EXIT(
            {
                ::setenv("ALSOFT_DRIVERS", driver, 1);
                LogCapture capture;
                {
                    TestEngine engine({}, {audio::Module()}); // the default device, as the program opens it
                    auto& audio = engine.System<AudioSystem>();
                    if (audio.HasDevice()) std::_Exit(0);
                    auto& s = MakeSource(engine, "S", AudioClip::FromSamples("t", Sine(440, 1), 1, kRate), 1);
                    s.Play();
                    engine.Frame(0.1f);
                    if (!s.IsPlaying()) std::_Exit(3);
                }
                const auto lines = capture.Lines(LogLevel::Info);
                std::_Exit(lines == std::vector<std::string>{"audio: no sound device could be opened; running silent"}
                               ? 0
                               : 4);
            },
            ::testing::ExitedWithCode(0), "^$") // and nothing of the sound libraries on stderr
            << driver;
    }
#else
    GTEST_SKIP() << "no death tests in this build (the web build under node starts no process)";
#endif
}

TEST(AudioSystemDeathTest, TheNullOutputOpensInTheBackgroundAndPlays) {
#if GTEST_HAS_DEATH_TEST
    // Exit code 2 means there was no device after two frames, 3 that the source was not playing or
    // had no position on the device, and 5 that an info line was logged. The engine is closed
    // before the log is read, so messages from shutting down count as well.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A fresh process: the null output opens on a thread of its own; frames run meanwhile, and a
    // source that starts waits for the device and plays on it.
    EXPECT_EXIT(
        {
            ::setenv("ALSOFT_DRIVERS", "null", 1);
            LogCapture capture;
            {
                Engine engine;
                auto& audio = engine.AddSystem<AudioSystem>(AudioSystem::Device::Default);
                audio.SetMuted(true);
                engine.Frame(0.016f);
                auto& s = MakeSource(engine, "S", AudioClip::FromSamples("t", Sine(440, 1), 1, kRate), 1);
                s.Play();
                engine.Frame(0.016f);
                if (!audio.HasDevice()) std::_Exit(2);
                if (!s.IsPlaying() || audio.DeviceTime(s) < 0) std::_Exit(3);
            }
            std::_Exit(capture.Lines(LogLevel::Info).empty() ? 0 : 5);
        },
        ::testing::ExitedWithCode(0), "^$");
#else
    GTEST_SKIP() << "no death tests in this build (the web build under node starts no process)";
#endif
}

} // namespace

namespace {

TEST(AudioSourceTest, A3DSourceOnTheListenersRightIsHeardOnTheRight) {
    TestEngine engine;
    auto& audio = engine.AddSystem<AudioSystem>(AudioSystem::Device::Loopback, kRate);
    ASSERT_TRUE(audio.HasDevice());
    SceneObject& camera = engine.CreateObject("Camera");
    camera.AddComponent<AudioListener>();
    auto tone = AudioClip::FromSamples("tone", Sine(440, 1), 1, kRate);
    struct Case {
        // The listener stays at the origin and only turns, while the source changes sides. The
        // last case keeps the source of the first one and turns the listener, so it fails if the
        // rotation is ignored.
        Vec3 listenerEuler;
        Vec3 sourcePosition;
        bool rightLouder;
    };
    // Looking along +Z, +X is on the right; turned around (yaw 180), it is on the left.
    const Case cases[] = {
        {{0, 0, 0}, {5, 0, 0}, true}, {{0, 0, 0}, {-5, 0, 0}, false}, {{0, 180, 0}, {5, 0, 0}, false}};
    for (const auto& c : cases) {
        camera.SetEulerAngles(c.listenerEuler);
        SceneObject& o = engine.CreateObject("Source");
        o.SetPosition(c.sourcePosition);
        auto& s = o.AddComponent<AudioSource>();
        s.playOnAwake = false;
        // A blend of 1 makes the source fully positional. The clip has to be mono for this, as
        // OpenAL does not place stereo buffers in space.
        s.spatialBlend = 1;
        s.SetClip(tone);
        s.Play();
        engine.Frame(0.01f); // the listener and the source positions reach the device
        const auto samples = audio.RenderSamples(4410);
        double left = 0, right = 0;
        // Sums the squared samples of each channel, so both signs of the wave add to its loudness.
        for (size_t i = 0; i + 1 < samples.size(); i += 2) {
            left += samples[i] * samples[i];
            right += samples[i + 1] * samples[i + 1];
        }
        // One side must have more than twice the energy of the other. The two checks together
        // reject an even mix in every case: with equal sums both comparisons are false, while one
        // of them is expected to be true.
        EXPECT_EQ(right > 2 * left, c.rightLouder) << "left " << left << " right " << right;
        EXPECT_EQ(left > 2 * right, !c.rightLouder) << "left " << left << " right " << right;
        // A source left behind would go on sounding in the next case and blur the balance.
        engine.DestroyNow(o);
    }
}

} // namespace

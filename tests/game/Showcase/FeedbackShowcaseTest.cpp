/*
 * Opens the Showcase scene and presses its buttons as a user would, then checks what reaches the
 * sound manager, the effects and the unit pool. Most tests share a helper that loads the scene and
 * records the sounds played. The last test builds its own audio system on a loopback device, so it
 * can measure how long each sound is really heard. Buttons are addressed by index, so the tests
 * depend on the order of the showcase's button lists.
 */
#include "Showcase/FeedbackShowcase.h"
#include "Game/Pool.h"
#include "Game/SoundManager.h"
#include "GameTestEngine.h"
#include "TestEngine.h"
#include "engine/assembly/EngineAssembly.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/io/AssetCatalogue.h"
#include "engine/ui/Button.h"

using Showcase::FeedbackShowcase;

namespace {

// The showcase scene as a developer opens it, with the audio system's record on.
struct Opened {
    // Comes before the engine so that messages from engine start and scene loading are counted
    // too.
    engine::LogCapture log;
    GameTestEngine e{GameTestSettings(), {engine::physics::Module(), engine::audio::Module()}};
    engine::AudioSystem* audio = e.FindSystem<engine::AudioSystem>();
    FeedbackShowcase* corner = nullptr;
    Opened() {
        // Recording starts before the scene loads, so a sound played during opening would also be
        // in the record and upset the later count.
        audio->KeepRecord(true);
        // A fatal ASSERT returns from its function and cannot be used in a constructor, so this
        // only notes the failure and the tests check the corner pointer themselves.
        EXPECT_NE(e.Scenes().LoadScene("Showcase"), nullptr);
        e.RunFrames(2);
        corner = e.FindFirst<FeedbackShowcase>();
    }
};

} // namespace

TEST(FeedbackShowcase, OpensCleanAndEverySoundButtonPlaysItsSoundAtTheChosenSpeed) {
    Opened s;
    ASSERT_NE(s.corner, nullptr);
    EXPECT_EQ(s.log.Count(engine::LogLevel::Error), 0u);
    EXPECT_EQ(s.log.Count(engine::LogLevel::Warning), 0u) << (s.log.Lines().empty() ? "" : s.log.Lines()[0]);
    // The speed is chosen before any sound is played, and every source is then expected to have
    // pitch 2.
    s.corner->speedButtons.at(3)->Press();
    EXPECT_FLOAT_EQ(SoundManager::Instance()->SoundSpeed(), 2);
    // No frame runs between the presses, and the checks below rely on buttons, names, record
    // entries and audio sources all sharing one index.
    for (auto& b : s.corner->soundButtons) b->Press();
    ASSERT_EQ(s.audio->Record().size(), s.corner->soundNames.size());
    for (size_t i = 0; i < s.corner->soundNames.size(); ++i) {
        EXPECT_EQ(s.audio->Record()[i].clip, s.corner->soundNames[i]);
        EXPECT_FLOAT_EQ(SoundManager::Instance()->instantiatedAudioSources[i]->pitch, 2);
    }
}

TEST(FeedbackShowcase, TheChosenEffectSpawnsAtTheTappedPointInTheChosenGradient) {
    Opened s;
    s.corner->effectButtons.at(3)->Press(); // coin shower
    s.corner->gradientButtons.at(1)->Press();
    s.corner->SpawnAt(engine::Vec3(-8, 0, -9));
    // A reference, so the second spawn shows up in it without fetching the list again.
    auto& pool = s.corner->effects->vfxPull;
    ASSERT_EQ(pool.size(), 1u);
    EXPECT_EQ(pool[0]->type, Tarn::Visual::VFXtypes::VFXTypes::coinShower);
    EXPECT_EQ(pool[0]->Owner().Position(), engine::Vec3(-8, 0, -9));
    EXPECT_EQ(s.corner->effects->currentGradient, s.corner->gradients.at(1));
    // Only the effect changes here. The gradient picked earlier must still apply, and the new
    // effect must get its own unit instead of reusing the coin shower.
    s.corner->effectButtons.at(1)->Press();
    s.corner->SpawnAt(engine::Vec3(-6, 0, -9));
    ASSERT_EQ(pool.size(), 2u);
    ASSERT_FALSE(pool[1]->paintable.empty());
    EXPECT_EQ(pool[1]->paintable[0]->startColor.gradient, s.corner->gradients.at(1));
}

TEST(FeedbackShowcase, PooledUnitsAreTakenAndHandedBackWithThePoolsListsShown) {
    Opened s;
    // Cells 1, 2 and 3 go out, and the two hand-backs return 1 and then 2. The next take brings
    // out Cell 1 again, placed after Cell 3 in the out list, which leaves Cell 2 as the only idle
    // unit.
    for (int i = 0; i < 3; ++i) s.corner->takeButton->Press();
    s.corner->giveBackButton->Press();
    s.corner->giveBackButton->Press();
    EXPECT_EQ(s.corner->PoolText(), "idle: Cell 1, Cell 2 | out: Cell 3");
    s.corner->takeButton->Press();
    EXPECT_EQ(s.corner->PoolText(), "idle: Cell 2 | out: Cell 3, Cell 1") << "the oldest idle unit comes out first";
    EXPECT_EQ(Pool::Instance()->pullableLists[UnitType::Cell].size(), 1u);
}

namespace {

// Seconds from the first to the last sample louder than `floor` of the left channel of
// interleaved stereo samples (or of mono samples with `channels` 1).
template <class Sample> double HeardSeconds(const std::vector<Sample>& samples, int channels, int rate, double floor) {
    // Starting `first` past the end marks that nothing loud was found: silence leaves it above
    // `last` and yields 0. Quiet stretches between two loud samples count as heard.
    size_t first = samples.size(), last = 0;
    for (size_t i = 0; i < samples.size(); i += static_cast<size_t>(channels))
        if (std::abs(static_cast<double>(samples[i])) > floor) {
            first = std::min(first, i);
            last = i;
        }
    // Indices run over interleaved samples, so the distance is divided by the channel count as
    // well. At 48000 Hz in stereo, 96000 entries make 1 second.
    return first <= last ? static_cast<double>(last - first) / channels / rate : 0.0;
}

} // namespace

// The showcase's sound buttons heard through a device that renders into memory (the one test that
// makes its audio system itself, for that device): every press plays its clip to the end, also
// clips shorter than two frames.
TEST(FeedbackShowcase, EveryPressOfASoundButtonIsHeardAsTheWholeClip) {
    engine::LogCapture log;
    engine::RegisterModules(engine::AllModules());
    GameTestEngine e{GameTestSettings(), {engine::physics::Module()}};
    auto click = e.System<engine::AssetCatalogue>().Get<engine::AudioClip>("button_click");
    ASSERT_NE(click, nullptr);
    const int rate = click->Frequency();
    // The device runs at the rate of the click clip, which is why that clip is fetched before the
    // audio system exists.
    auto& audio = e.AddSystem<engine::AudioSystem>(engine::AudioSystem::Device::Loopback, rate);
    ASSERT_TRUE(audio.HasDevice());
    ASSERT_NE(e.Scenes().LoadScene("Showcase"), nullptr);
    const int frameSamples = rate / 60;
    // Each step advances the game by 1/60 s and then renders the same length of sound, 800 samples
    // per channel at 48000 Hz, so game time and audio time stay together.
    auto listen = [&](int frames) {
        std::vector<float> heard;
        for (int f = 0; f < frames; ++f) {
            e.Frame(1.0f / 60);
            const auto block = audio.RenderSamples(frameSamples);
            heard.insert(heard.end(), block.begin(), block.end());
        }
        return heard;
    };
    ASSERT_EQ(HeardSeconds(listen(30), 2, rate, 1e-5), 0.0) << "the showcase is silent until a button is pressed";
    auto* corner = e.FindFirst<FeedbackShowcase>();
    ASSERT_NE(corner, nullptr);
    for (const char* name : {"button_click", "qte_tap", "blade_swish"}) {
        SCOPED_TRACE(name);
        const auto at = std::find(corner->soundNames.begin(), corner->soundNames.end(), name);
        ASSERT_NE(at, corner->soundNames.end());
        auto clip = e.System<engine::AssetCatalogue>().Get<engine::AudioClip>(name);
        ASSERT_NE(clip, nullptr);
        ASSERT_EQ(clip->Channels(), 1);
        // The clip itself is measured with a floor of 0, so any nonzero sample counts. The
        // rendered sound uses 1e-5, which may trim faint edges; the 95 percent bound below leaves
        // room for that.
        const double whole = HeardSeconds(clip->Samples(), 1, clip->Frequency(), 0.0);
        for (int press = 0; press < 6; ++press) {
            corner->soundButtons.at(static_cast<size_t>(at - corner->soundNames.begin()))->Press();
            // The window grows from 15 to 20 frames, about 0.25 to 0.33 s. A clip added to this
            // list has to fit the shortest window, or its end would be cut off and the lower bound
            // would fail.
            const double heard = HeardSeconds(listen(15 + press), 2, rate, 1e-5);
            EXPECT_GT(heard, 0.95 * whole) << "press " << press << ": " << heard << " s of " << whole << " s";
            // With only 2 ms to spare, a sound that repeats or a tail left over from the previous
            // press would break this bound.
            EXPECT_LT(heard, whole + 0.002) << "press " << press;
        }
    }
}

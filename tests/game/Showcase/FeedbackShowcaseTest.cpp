#include "Showcase/FeedbackShowcase.h"
#include "Game/Pool.h"
#include "Game/SoundManager.h"
#include "GameTestEngine.h"
#include "TestEngine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

using Showcase::FeedbackShowcase;

namespace {

// The showcase scene as a developer opens it, with the audio system's record on.
struct Opened {
    engine::LogCapture log;
    GameTestEngine e{GameTestSettings(), {engine::physics::Module(), engine::audio::Module()}};
    engine::AudioSystem* audio = e.FindSystem<engine::AudioSystem>();
    FeedbackShowcase* corner = nullptr;
    Opened() {
        audio->KeepRecord(true);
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
    s.corner->speedButtons.at(3)->Press();
    EXPECT_FLOAT_EQ(SoundManager::Instance()->SoundSpeed(), 2);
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
    auto& pool = s.corner->effects->vfxPull;
    ASSERT_EQ(pool.size(), 1u);
    EXPECT_EQ(pool[0]->type, Tarn::Visual::VFXtypes::VFXTypes::coinShower);
    EXPECT_EQ(pool[0]->Owner().Position(), engine::Vec3(-8, 0, -9));
    EXPECT_EQ(s.corner->effects->currentGradient, s.corner->gradients.at(1));
    s.corner->effectButtons.at(1)->Press();
    s.corner->SpawnAt(engine::Vec3(-6, 0, -9));
    ASSERT_EQ(pool.size(), 2u);
    ASSERT_FALSE(pool[1]->paintable.empty());
    EXPECT_EQ(pool[1]->paintable[0]->startColor.gradient, s.corner->gradients.at(1));
}

TEST(FeedbackShowcase, PooledUnitsAreTakenAndHandedBackWithThePoolsListsShown) {
    Opened s;
    for (int i = 0; i < 3; ++i) s.corner->takeButton->Press();
    s.corner->giveBackButton->Press();
    s.corner->giveBackButton->Press();
    EXPECT_EQ(s.corner->PoolText(), "idle: Cell 1, Cell 2 | out: Cell 3");
    s.corner->takeButton->Press();
    EXPECT_EQ(s.corner->PoolText(), "idle: Cell 2 | out: Cell 3, Cell 1") << "the oldest idle unit comes out first";
    EXPECT_EQ(Pool::Instance()->pullableLists[UnitType::Cell].size(), 1u);
}

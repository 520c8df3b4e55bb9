// The synthesised sounds: valid WAV files the engine loads, short, audible and not too loud.
#include <gtest/gtest.h>

#include <cmath>

#include "../../../tools/sounds/SoundDesign.h"
#include "GameTestEngine.h"
#include "TestEngine.h"
#include "engine/audio/AudioClip.h"
#include "engine/io/AssetCatalogue.h"

// Walks the design table itself, so a sound added there is checked without touching this test. One
// engine serves the whole loop.
TEST(SoundContent, EveryDesignedSoundLoadsShortAudibleAndBelowFullScale) {
    GameTestEngine e{GameTestSettings()};
    for (const auto& sound : sound_content::GameSoundDesign()) {
        SCOPED_TRACE(sound.name);
        auto clip = e.System<engine::AssetCatalogue>().Get<engine::AudioClip>(sound.name);
        ASSERT_NE(clip, nullptr) << "made by the build into the generated content";
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_GT(clip->Length(), 0.01f);
        EXPECT_LT(clip->Length(), 1.2f);
        // Peaks are on the 16-bit scale, where full is 32768: the bounds are roughly 9% and 92% of
        // it, and the last sample must be under 2%. Widening to int lets -32768 be negated.
        int peak = 0;
        for (int16_t s : clip->Samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 3000) << "audible";
        EXPECT_LT(peak, 30000) << "never clipped";
        EXPECT_LT(std::abs(clip->Samples().back()), 600) << "fades out instead of ending in a click";
    }
}

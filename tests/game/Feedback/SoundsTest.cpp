// The feedback's sounds hear the events the gameplay types raise: the quick-time event's taps and
// coins, the start tap, and the cut feedback's contract at load.
#include <gtest/gtest.h>

#include "Feedback/GameSounds.h"
#include "Game/LevelController.h"
#include "GameTestEngine.h"
#include "Runtime/LevelSystem/Level.h"
#include "Tarn/InputSystem/InputManager.h"
#include "Tarn/InputSystem/PointerEventTrigger.h"
#include "TestEngine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace {

// The real gameplay scene (its first level loaded) with an audio system that keeps its record.
struct Heard {
    engine::LogCapture log;
    GameTestEngine e{GameTestSettings(), {engine::physics::Module(), engine::audio::Module()}};
    engine::AudioSystem& audio = e.System<engine::AudioSystem>();
    Heard() {
        audio.KeepRecord(true);
        EXPECT_NE(e.Scenes().LoadScene("Gameplay"), nullptr);
        e.RunFrames(3);
    }
    void Tap() {
        engine::PointerEventData tap{0, engine::Vec2(540, 960)};
        Tarn::InputSystem::InputManager::Instance()->eventTrigger->OnPointerDown(tap);
    }
    std::vector<std::string> Clips() const {
        std::vector<std::string> out;
        for (auto& start : audio.Record()) out.push_back(start.clip);
        return out;
    }
    Bladeway::Runtime::LevelSystem::Level& Level() { return *LevelController::Instance()->Level(); }
};

using Clips = std::vector<std::string>;

TEST(Sounds, TheStartTapSoundsOnceAndTheQuickTimeEventsTapOnlyWhileItIsOpen) {
    Heard h;
    ASSERT_NE(LevelController::Instance()->Level(), nullptr);
    h.Tap(); // starts the level
    h.Tap(); // the run goes on: no window waits for it
    EXPECT_EQ(h.Clips(), (Clips{GameSounds::LevelStart}));

    // A tapped event: the call, the tap, then the coins as the points are paid.
    h.Level().onQte.Raise(true);
    h.Tap();
    h.Level().onQte.Raise(false);
    h.Tap(); // after the event: silent
    // An event that runs out: the call and the coins, no tap.
    h.Level().onQte.Raise(true);
    h.Level().onQte.Raise(false);
    EXPECT_EQ(h.Clips(), (Clips{GameSounds::LevelStart, GameSounds::QteOpen, GameSounds::QteTap, GameSounds::Coin,
                                GameSounds::QteOpen, GameSounds::Coin}));
}

TEST(Sounds, ACutFeedbackWithoutACuttableIsReportedAtLoad) {
    test::TempDir dir;
    WriteIn(dir, "Lonely.scene.json", R"({"objects": [{"name": "Crate", "components": [
        {"type": "CutFeedback", "fields": {"sound": "enemy_cut"}}]}]})");
    GameTestEngine e(GameTestSettings(dir.Path()));
    engine::LogCapture log;
    ASSERT_NE(e.Scenes().LoadScene("Lonely"), nullptr);
    EXPECT_TRUE(log.Contains("Lonely.scene.json: object 'Crate': CutFeedback: no CutableCharacter or CutableBoss on "
                             "its object; it shows nothing"))
        << testing::PrintToString(log.Lines());
}

} // namespace

/*
 * Plays the gameplay scene up to a won or lost level and checks which particles and sounds that
 * sets off. The fixture loads the scene, starts the level with a tap and leaves the audio system
 * recording, so a test can count the starts of a clip at any point. Those counts run from the
 * scene load and are not cleared between steps. A last test compares the sound manager's templates
 * with the full list of game sounds.
 */
#include "Feedback/GameSounds.h"
#include "Game/GameManager.h"
#include "Game/SoundManager.h"
#include "Game/Window_Gameplay.h"
#include "Game/Window_Result.h"
#include "GameTestEngine.h"
#include "Tarn/InputSystem/InputManager.h"
#include "TestEngine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace {

// The real gameplay scene with an audio system that keeps its record.
struct Played {
    engine::LogCapture log;
    GameTestEngine e{GameTestSettings(), {engine::physics::Module(), engine::audio::Module()}};
    engine::AudioSystem* audio = e.FindSystem<engine::AudioSystem>();
    Played() {
        // Switched on before the scene loads, so that sounds started during the load or by the
        // first tap are in the record too.
        audio->KeepRecord(true);
        EXPECT_NE(e.Scenes().LoadScene("Gameplay"), nullptr);
        e.RunFrames(3);
        engine::PointerEventData tap{0, engine::Vec2(540, 960)};
        // The tap goes straight to the event trigger, so the start of the level does not depend on
        // a ray from the screen reaching anything.
        Tarn::InputSystem::InputManager::Instance()->eventTrigger->OnPointerDown(tap);
        e.RunFrames(2);
    }
    Window_Result& Result() { return *e.FindFirst<Window_Result>(); }
    // Counts starts by exact clip name over the whole record, whether or not the sound is still
    // playing. An unknown name gives 0.
    int Plays(const std::string& clip) const {
        int n = 0;
        for (auto& start : audio->Record()) n += start.clip == clip;
        return n;
    }
};

} // namespace

TEST(ResultCelebration, AWonLevelPlaysTheWinParticlesAndTheWinSound) {
    Played p;
    ASSERT_EQ(p.Result().winParticles.size(), 2u) << "the two confetti emitters";
    for (auto& ps : p.Result().winParticles) EXPECT_FALSE(ps->IsPlaying());
    // The count is cumulative, so this zero is what ties the later 1 to the win.
    EXPECT_EQ(p.Plays(GameSounds::WinJingle), 0);
    p.e.FindFirst<Window_Gameplay>()->GoToResultWin();
    p.e.RunFrames(1);
    for (auto& ps : p.Result().winParticles) EXPECT_TRUE(ps->IsPlaying()) << ps->Owner().Path();
    EXPECT_EQ(p.Plays(GameSounds::WinJingle), 1);
    p.e.RunFrames(60);
    for (auto& ps : p.Result().winParticles) EXPECT_TRUE(ps->IsAlive()) << "still falling a second in";
    // No frame is run after the press, so both the click sound and the end of the confetti must
    // happen within the press itself.
    p.Result().ContinueButton()->Press();
    EXPECT_EQ(p.Plays(GameSounds::ButtonClick), 1);
    // The confetti falls in front of the windows: it ends with the result, not in the next level.
    for (auto& ps : p.Result().winParticles) EXPECT_FALSE(ps->IsAlive()) << ps->Owner().Path();
}

// Waits the same single frame as the won level, which is enough there for particles and jingle to
// start, so silence here means they were not triggered.
TEST(ResultCelebration, ALostLevelPlaysNeitherConfettiNorTheWinSound) {
    Played p;
    p.e.FindFirst<Window_Gameplay>()->GoToResultFail();
    p.e.RunFrames(1);
    for (auto& ps : p.Result().winParticles) EXPECT_FALSE(ps->IsPlaying());
    EXPECT_EQ(p.Plays(GameSounds::WinJingle), 0);
}

TEST(ResultCelebration, EveryGameSoundHasATemplateWhoseClipLoads) {
    Played p;
    SoundManager* sounds = SoundManager::Instance();
    ASSERT_NE(sounds, nullptr);
    std::vector<std::string> names;
    for (auto& t : sounds->audioSources) {
        // An assertion that ends the test, because the length check below goes through this
        // pointer.
        ASSERT_NE(t->Clip(), nullptr) << ClipNameOf(*t.Get());
        EXPECT_TRUE(t->playOnAwake) << "the manager never starts a new copy itself";
        EXPECT_LE(t->Clip()->Length(), 1.2f) << "short sounds";
        names.push_back(ClipNameOf(*t.Get()));
    }
    // Compares the whole list, so order, extras and duplicates count: a new template needs its
    // name added here at the same position.
    EXPECT_EQ(names, (std::vector<std::string>{GameSounds::BladeSwish, GameSounds::EnemyCut, GameSounds::Coin,
                                               GameSounds::FuryStart, GameSounds::QteTap, GameSounds::BossSlice,
                                               GameSounds::WinJingle, GameSounds::ButtonClick, GameSounds::QteOpen,
                                               GameSounds::LevelStart, GameSounds::Footstep}));
    for (auto& line : p.log.Lines(engine::LogLevel::Warning)) EXPECT_EQ(line.find("clip"), std::string::npos) << line;
    // What sounded so far is the start tap's copy, never a template itself.
    for (const auto& start : p.audio->Record())
        EXPECT_EQ(start.source.find("Templates"), std::string::npos) << start.source;
}

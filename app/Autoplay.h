#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"

namespace Bladeway::Runtime::LevelSystem {
class Level;
}
namespace Bladeway::Runtime::CharacterSystem {
class CharacterAnimatorController;
class Character;
} // namespace Bladeway::Runtime::CharacterSystem
namespace engine {
class Component;
}
class Window_Menu;
class Window_Gameplay;
class Window_Result;

namespace bladeway_app {

// The bot of `--autoplay`, and the level counter of `--levels N`. Between frames it plays the way
// a player would: it taps the input surface while the start window waits for a tap; in the run it
// presses on the surface, drags toward the lane that covers the most cuttables of the next row
// ahead of the runner (by the same screen-width rule a finger uses), releases once nothing is left
// ahead, and lets the runner reach
// the finish; at the quick-time event it taps the surface when the event's progress is near its
// peak (kTapProgress); it presses the result window's continue button. A level without a runner
// is ended through the in-run window's win action after about two seconds of play.
//
// After each finished level, once that level's end is committed to the store, the bot prints one
// line to stdout:
//   autoplay: level L cuts C of E qte Q money M
// L the number the in-run window showed, C the cuttables the runner cut in that run, E the
// cuttables the level placed (its enemies and its boss), Q the quick-time points taken, M the run
// money the result window shows.
class Autoplay {
public:
    // bot: whether to play; levels: stop after this many finished levels (-1: never).
    Autoplay(bool bot, int levels);
    // Prints the level lines also without playing: a run that records or replays an input script
    // reports its levels whoever plays, so the replay of the bot's recording gives the bot's log.
    void ReportLevels() { report_ = true; }
    // After each level line also: "level-stats level=L frames=F cpu_us=X", the frames since the
    // last line (or the start) and the main thread's CPU time per frame over them.
    void PrintLevelStats() { levelStats_ = true; }
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    // Called after every frame.
    void AfterFrame();
    // True once the requested number of levels has finished (and, when playing, been reported).
    bool Done() const { return levels_ >= 0 && finished_ >= levels_ && !reportPending_; }
    int FinishedLevels() const { return finished_; }

    static constexpr double kRunSeconds = 2.0;
    // The quick-time progress (0..0.5 rising, 0.5..1 falling) from which the bot taps.
    static constexpr float kTapProgress = 0.47f;

private:
    enum class Phase { WaitingForStart, Running, Result };
    void LevelStartedHandler(int32_t level);
    void LevelFinishedHandler(bool won, int32_t place, int32_t level);
    // One frame of steering; false when the level has no runner to steer.
    bool Steer();
    void WatchLevel();
    void UnwatchLevel();
    void TapQuickTimeEvent();
    void Report();
    // Cuts of the boss that the runner's onCut did not already count.
    int BossCuts() const;
    // Looks the level's cuttables and its runner up (once a level); returns the cuttables standing.
    int FindLevelTargets();
    // A window of the gameplay scene, looked up once and kept while it lives.
    template <class T> static T* Window(engine::Ref<T>& kept);

    bool bot_;
    bool report_;
    int levels_;
    int finished_ = 0;
    Phase phase_ = Phase::WaitingForStart;
    double runStart_ = 0;
    int resultFrames_ = 0;
    bool pressed_ = false;  // the bot's finger is down on the input surface
    bool released_ = false; // and was lifted again for the rest of this run

    // What this run's report is made of.
    engine::Ref<Bladeway::Runtime::LevelSystem::Level> level_;
    engine::Ref<Bladeway::Runtime::CharacterSystem::CharacterAnimatorController> driver_;
    int64_t shownLevel_ = 0;
    int placed_ = 0;
    std::set<const void*> cut_;
    int cuts_ = 0;
    int32_t qtePoints_ = 0;
    bool qteOpen_ = false;
    float qteProgress_ = 0;
    bool reportPending_ = false;
    bool levelStats_ = false;
    uint64_t statsFrame_ = 0;
    double statsCpuSeconds_ = 0;

    // What the bot steers by, found when the level starts rather than every frame.
    engine::Ref<Bladeway::Runtime::CharacterSystem::Character> runner_;
    std::vector<engine::Ref<engine::Component>> cutables_;
    std::vector<std::pair<float, float>> ahead_; // distance along, offset across (kept between frames)
    std::vector<float> row_;
    engine::Ref<Window_Menu> menu_;
    engine::Ref<Window_Gameplay> gameplay_;
    engine::Ref<Window_Result> result_;
};

} // namespace bladeway_app

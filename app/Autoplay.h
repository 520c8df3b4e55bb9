#pragma once
#include <cstdint>

namespace bladeway_app {

// The bot of `--autoplay`, and the level counter of `--levels N`. Between frames it plays the way
// a player would: it taps the input surface while the start window waits for a tap; in the run it
// presses on the surface, drags toward the nearest cuttable ahead of the runner (by the same
// screen-width rule a finger uses), releases once nothing is left ahead, and lets the runner reach
// the finish, which ends the run; it presses the result window's continue button. A level without
// a runner is ended through the in-run window's win action after about two seconds of play. It also counts finished levels, so the program can stop
// after N of them.
class Autoplay {
public:
    // bot: whether to play; levels: stop after this many finished levels (-1: never).
    Autoplay(bool bot, int levels);
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    // Called after every frame.
    void AfterFrame();
    // True once the requested number of levels has finished.
    bool Done() const { return levels_ >= 0 && finished_ >= levels_; }
    int FinishedLevels() const { return finished_; }

    static constexpr double kRunSeconds = 2.0;

private:
    enum class Phase { WaitingForStart, Running, Result };
    void LevelStartedHandler(int32_t level);
    void LevelFinishedHandler(bool won, int32_t place, int32_t level);
    // One frame of steering; false when the level has no runner to steer.
    bool Steer();

    bool bot_;
    int levels_;
    int finished_ = 0;
    Phase phase_ = Phase::WaitingForStart;
    double runStart_ = 0;
    int resultFrames_ = 0;
    bool pressed_ = false;  // the bot's finger is down on the input surface
    bool released_ = false; // and was lifted again for the rest of this run
};

} // namespace bladeway_app

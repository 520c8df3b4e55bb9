#pragma once
#include <cstdint>

namespace bladeway_app {

// The bot of `--autoplay`, and the level counter of `--levels N`. Between frames it plays the way
// a player would: it taps the input surface while the start window waits for a tap, ends each
// run through the in-run window's win action after about two seconds of play, and presses the
// result window's continue button. It also counts finished levels, so the program can stop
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

    bool bot_;
    int levels_;
    int finished_ = 0;
    Phase phase_ = Phase::WaitingForStart;
    double runStart_ = 0;
    int resultFrames_ = 0;
};

} // namespace bladeway_app

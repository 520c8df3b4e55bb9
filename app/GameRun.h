#pragma once
#include <chrono>
#include <memory>
#include <optional>

#include "CommandLine.h"
#include "Display.h"
#include "Program.h"

namespace engine {
class Engine;
class FrameProfile;
} // namespace engine

namespace bladeway_app {

class Autoplay;
class InputSession;
class SaveNotice;

// One game run as a sequence of frame steps and an end-of-run step. The desktop calls Step in its
// own loop (RunGame, which paces a window to the target frame rate between steps); the browser
// calls it from its animation frames. Both run the same steps, so a run gives the same log either
// way.
class GameRun {
public:
    // Sets the run up (input session, data folder, engine, display, first scene). On failure the
    // run is empty and ExitCode() is what the program returns (1 failure, 2 usage).
    GameRun(const Options& options, const GameHooks& hooks);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    bool Started() const { return engine_ != nullptr; }
    // Runs one frame (input, simulation, drawing, the window's present). Returns false, running no
    // frame, once the run is over: --frames or --levels reached, a quit, a closed window, a hook or
    // a signal. The bot and the hooks are asked after every frame, the last one too.
    bool Step();
    // Waits until the next frame is due (a window's run at the target frame rate); the browser's
    // loop never calls it, since the page's animation frames pace it.
    void WaitForNextFrame() const;
    // The end of the run: writes --screenshot, prints the profile, shuts the engine down, waits for
    // the last commit and writes the --record script. Returns the exit code; calling it again
    // returns the same code.
    int End();
    int ExitCode() const { return code_; }
    // A paused run (a browser tab hidden) is not stepped; paused, it commits what it has written.
    // Resumed, its frames go on where they were: the time it was paused is not counted in the next
    // frame's delta or in the real-time clock.
    void SetPaused(bool paused);
    bool Windowed() const { return display_.windowed; }
    engine::Engine* RunningEngine() const { return engine_.get(); }

private:
    bool RunOver();

    using Clock = std::chrono::steady_clock;
    Options options_;
    GameHooks hooks_;
    std::unique_ptr<InputSession> session_;
    std::unique_ptr<engine::Engine> engine_;
    Display display_;
    std::unique_ptr<engine::FrameProfile> ownProfile_;
    engine::FrameProfile* profile_ = nullptr;
    std::unique_ptr<Autoplay> autoplay_;
    std::unique_ptr<SaveNotice> saveNotice_;
    std::optional<Clock::time_point> firstFrameEnd_;
    bool endsAtLimit_ = false;
    bool lastFrameOnly_ = false;
    int64_t limit_ = -1;
    int64_t frame_ = 0; // the number of frames run
    Clock::time_point start_{}, last_{}, frameStart_{};
    std::optional<Clock::time_point> pausedAt_;
    bool nothingToPlay_ = false; // a headless run found no level it could load
    bool over_ = false;
    bool ended_ = false;
    int code_ = 0;
};

} // namespace bladeway_app

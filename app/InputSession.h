#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "CommandLine.h"
#include "engine/core/Result.h"
#include "engine/platform/InputScript.h"

namespace engine {
class Engine;
}

namespace bladeway_app {

// The input side of a run: the platform systems (input, user interface, audio), the virtual
// screen, and --input replay and --record recording.
//
// A replay feeds each frame's recorded events into Input before the frame and runs the frame on
// the recorded delta and clock reading, so it reproduces the recorded run's log. A recording
// keeps every event Input receives with its frame, and each frame's delta and clock.
class InputSession {
public:
    // Reads the --input script (errors name the file and line; the program exits 2 on them).
    static engine::Result<std::unique_ptr<InputSession>> Open(const Options& options);

    // The seed of this run: --seed, else the script's, else the fallback (drawn from the clock).
    // Logs "seed N" when the seed was drawn, also when replaying a run whose seed was drawn.
    uint64_t ChooseSeed(const std::optional<uint64_t>& commandLineSeed, const std::function<uint64_t()>& drawSeed);

    // The options with a replayed script's screen in place of --screen (for the display).
    Options WithScriptScreen(const Options& options) const;
    // Adds Input, the UI system and audio to the engine and sets the screen size.
    void Attach(engine::Engine& engine);

    // Called before each frame: feeds the platform's events into Input and gives the frame's
    // delta and clock reading (a window run measures them); nullopt keeps simulated time.
    struct FrameTiming {
        float dt = 0;
        double clock = 0;
    };
    using Pump = std::function<std::optional<FrameTiming>(engine::Engine&)>;
    void SetPlatformPump(Pump pump) { pump_ = std::move(pump); }
    // Runs frames until the frame limit (--frames, else the script's end), a quit or stop().
    void Run(engine::Engine& engine, int frameLimit, const std::function<bool()>& stop);

    // The same, for a frame loop of its own (a window's): call BeginFrame with the frame's measured
    // delta and clock reading (clock < 0: simulated time), run engine.Frame with what it returns,
    // then EndFrame. A replay feeds its events here and replaces the timing with the recorded one.
    FrameTiming BeginFrame(engine::Engine& engine, float dt, double clock);
    void EndFrame(engine::Engine& engine);
    // --frames N when given, else the script's recorded end, else -1 (no limit).
    int64_t FrameLimit(int framesOption) const;
    // Writes the recording, if one was asked for.
    engine::Status Finish();

private:
    Options options_;
    std::optional<engine::InputScript> replay_;
    engine::InputScript recording_;
    bool recordingOn_ = false;
    bool inFrame_ = false;
    float frameDt_ = 0;
    Pump pump_;
    size_t nextEvent_ = 0;
    uint64_t framesRun_ = 0;
};

} // namespace bladeway_app

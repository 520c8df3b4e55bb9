#pragma once
#include <functional>
#include <memory>

#include "CommandLine.h"
#include "engine/core/Result.h"

namespace engine {
class Engine;
class PlatformBackend;
} // namespace engine

namespace bladeway_app {

// The display side of a game run: the platform backend (a window, an offscreen GL context for
// --headless --screenshot, or plain headless), the Screen, Platform and Renderer systems.
struct Display {
    engine::PlatformBackend* backend = nullptr; // owned by the engine's Platform system
    bool windowed = false;
};

// Adds the display systems to the engine, before the first scene loads (so Screen reads the
// right size from the start). The error is the one line to print (exit 1).
engine::Result<Display> OpenDisplay(engine::Engine& engine, const Options& options);

// Runs frames until --frames N, a quit request, a closed window, Cancel (Escape) in a window, or
// interrupted(). Windowed runs take real time and pace to the target frame rate; headless runs
// advance simulated time. Writes --screenshot at the end: when only the frame limit can end the
// run (endsAtLimit: no level count, no hook that may stop it), only that last frame is drawn.
// Returns the exit code.
class InputSession;
int RunFrames(engine::Engine& engine, const Display& display, const Options& options, InputSession& session,
              const std::function<bool()>& interrupted, bool endsAtLimit);

} // namespace bladeway_app

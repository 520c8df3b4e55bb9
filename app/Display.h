#pragma once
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

} // namespace bladeway_app

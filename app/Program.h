#pragma once
#include <functional>
#include <optional>

#include "CommandLine.h"

namespace engine {
class Engine;
class FrameProfile;
} // namespace engine

namespace bladeway_app {

// Runs the program for parsed options; returns the exit code (0 success, 1 failure, 2 usage).
int RunProgram(const Options& options);

// What a benchmark adds to a game run: a profile to fill (else --profile's own, printed at exit),
// and a check after every frame that ends the run when it returns true.
struct GameHooks {
    engine::FrameProfile* profile = nullptr;
    std::function<bool(engine::Engine&)> afterFrame;
};
// What comes before a game run, for every front end: runs --help, prefs or a benchmark, or refuses
// a game run whose options the content or the file system cannot serve (RunChecks.h, a usage
// error), and returns that exit code; nothing when the game run may start. RunProgram then runs it
// with RunGame, the browser frame by frame (GameRun).
std::optional<int> RunCommand(const Options& options);
// Runs the game for the options (window or headless, the bot, --levels and --frames): a GameRun
// stepped to its end in a loop of its own.
int RunGame(const Options& options, const GameHooks& hooks);
// The content folders of this build (the source content and what the tools generated), unless
// BLADEWAY_CONTENT names others (colon-separated).
std::vector<std::string> ContentRoots();

} // namespace bladeway_app

#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace bladeway_app {

// The program's command line, as documented in docs/cli.md.
struct Options {
    bool help = false;
    // When the program started (the first thing main does): the profile's first frame counts from it.
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    bool headless = false;
    bool autoplay = false;
    bool watch = false; // reload changed content files at every level set-up
    bool mute = false;  // no sound, whatever the settings say
    int frames = -1;    // stop after N frames; -1: run until quit
    int levels = -1;    // stop after N finished levels
    std::optional<uint64_t> seed;
    std::string dataDir;
    std::string inputScript;
    std::string recordScript;
    std::string scene;
    std::string screenshot;
    int screenWidth = 1080;
    int screenHeight = 1920;
    bool profile = false;    // print each frame section's median and p99 at exit
    bool levelStats = false; // after each level's autoplay line, its frames and CPU per frame
    // A subcommand ("prefs", "bench") and its words.
    std::string command;
    std::vector<std::string> commandArgs;
};

// Parses argv; the error is the one line to print before the usage line (exit 2).
engine::Result<Options> ParseCommandLine(const std::vector<std::string>& args);
const char* UsageLine();
const char* HelpText();

} // namespace bladeway_app

/*
 * Parses the arguments, refuses a windowed game that has no display, and passes everything else to
 * RunProgram, whose result becomes the exit code.
 */
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Program.h"
#include "engine/core/SanitizerSettings.h"
#include "engine/platform/PlatformBackend.h"

int main(int argc, char** argv) {
    // Read before parsing, so that time measured from it includes the parsing; it is stored once
    // the options exist.
    const auto started = std::chrono::steady_clock::now();
    std::vector<std::string> args(argv + 1, argv + argc);
    auto options = bladeway_app::ParseCommandLine(args);
    if (!options) {
        std::fprintf(stderr, "bladeway: %s\n%s\n", options.ErrorMessage().c_str(), bladeway_app::UsageLine());
        return 2;
    }
    options.Value().started = started;
    // A game in a window on a machine without a display fails at once, before anything starts.
    const bladeway_app::Options& o = options.Value();
    // Help, commands and headless runs skip this test, so they work without a display.
    if (!o.headless && !o.help && o.command.empty())
        if (engine::Status shown = engine::CheckWindowDisplay(); !shown) {
            std::fprintf(stderr, "bladeway: cannot open a window: %s\n", shown.ErrorMessage().c_str());
            return 1;
        }
    return bladeway_app::RunProgram(options.Value());
}

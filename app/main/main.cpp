#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Program.h"
#include "engine/core/SanitizerSettings.h"

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    std::vector<std::string> args(argv + 1, argv + argc);
    auto options = bladeway_app::ParseCommandLine(args);
    if (!options) {
        std::fprintf(stderr, "bladeway: %s\n%s\n", options.ErrorMessage().c_str(), bladeway_app::UsageLine());
        return 2;
    }
    options.Value().started = started;
    return bladeway_app::RunProgram(options.Value());
}

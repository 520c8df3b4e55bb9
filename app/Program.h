#pragma once
#include "CommandLine.h"

namespace bladeway_app {

// Runs the program for parsed options; returns the exit code (0 success, 1 failure, 2 usage).
int RunProgram(const Options& options);
// The content folders of this build (the source content and what the tools generated), unless
// BLADEWAY_CONTENT names others (colon-separated).
std::vector<std::string> ContentRoots();

} // namespace bladeway_app

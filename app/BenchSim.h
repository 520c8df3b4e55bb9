#pragma once
#include "CommandLine.h"

namespace bladeway_app {

// `bladeway bench sim --enemies N [--frames 600] [--runs 5] [--course METRES] [--compare]`: runs the
// sim benchmark scene and prints its line (--course places the enemies along a course of that
// length instead of the runner's run); --compare also runs the scene with the physics calls made directly
// (no engine frames) and the plain Bullet loop, and prints their lines and the ratios. Returns the
// exit code.
int RunBenchSim(const Options& options);

} // namespace bladeway_app

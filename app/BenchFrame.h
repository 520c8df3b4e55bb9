#pragma once
#include "CommandLine.h"

namespace bladeway_app {

// `bladeway bench frame`: the first authored level autoplayed headless, then once more drawn
// offscreen at 720x1280; prints the per-frame time of each frame section (median and p99):
//   frame headless frames=<F> first_frame_ms=<x> run_cpu_us=<x> frame_p50_us=<x> frame_p99_us=<x>
//         <section>_p50_us=<x> <section>_p99_us=<x> ...
// (first_frame_ms: from the start of the game's set-up to the end of its first frame; run_cpu_us:
// the process CPU time of the whole run, set-up included, over its frames)
//   frame offscreen WxH=720x1280 frames=<F> render_p50_us=<x> render_p99_us=<x> ...
// Returns the exit code.
int RunBenchFrame(const Options& options);

} // namespace bladeway_app

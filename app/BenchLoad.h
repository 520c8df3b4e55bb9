#pragma once
#include "CommandLine.h"

namespace bladeway_app {

// `bladeway bench load [--setups 100] [--timed 20]`: in a headless game, sets up the largest
// authored level again and again and prints
//   load level=<name> setups=<S> first_ms=<x> p50_ms=<x> max_ms=<x> first_cpu_ms=<x> p50_cpu_ms=<x>
//        rss_first_kb=<k> rss_last_kb=<k> rss_growth_pct=<x>
// (each set-up timed from SetUpLevel until the level is registered and its scene load has
// completed: the first one, which reads the level's files, then the median and slowest of the
// --timed that follow; the same first and median as the main thread's CPU time, which a busy
// machine does not inflate; the resident memory after the first and the last set-up). Returns the
// exit code.
int RunBenchLoad(const Options& options);

// The resident set size of this process in KiB (0 when /proc is not readable).
long ResidentKb();

} // namespace bladeway_app

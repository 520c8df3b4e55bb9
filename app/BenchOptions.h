#pragma once
#include <string>

namespace bladeway_app {

// Prints "bladeway: <reason>" and the benchmark's usage line to stderr; returns 2 (a usage error).
int BenchUsage(const std::string& reason, const char* usageLine);
// A whole number of at most nine digits (no sign), as the benchmarks' counts are given.
bool ParseBenchCount(const std::string& text, int& out);

} // namespace bladeway_app

/*
 * Usage errors and count parsing shared by the benchmark commands.
 */
#include "BenchOptions.h"

#include <cstdio>

namespace bladeway_app {

int BenchUsage(const std::string& reason, const char* usageLine) {
    std::fprintf(stderr, "bladeway: %s\nusage: %s\n", reason.c_str(), usageLine);
    return 2;
}

bool ParseBenchCount(const std::string& text, int& out) {
    // At most nine digits always fit an int, so std::stoi below cannot throw.
    if (text.empty() || text.size() > 9) return false;
    for (char ch : text)
        if (ch < '0' || ch > '9') return false;
    out = std::stoi(text);
    return true;
}

} // namespace bladeway_app

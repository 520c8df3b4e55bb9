/*
 * Builds the headless options of a benchmark run and gives it a data directory: the command
 * line's, or a temporary one that the destructor deletes.
 */
#include "BenchRun.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace bladeway_app {

BenchRun::BenchRun(const Options& commandLine) {
    game_.headless = true;
    game_.seed = commandLine.seed ? *commandLine.seed : 1;
    game_.screenWidth = commandLine.screenWidth;
    game_.screenHeight = commandLine.screenHeight;
    if (!commandLine.dataDir.empty()) {
        game_.dataDir = commandLine.dataDir;
        return;
    }
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "bladeway-bench-XXXXXX").string();
    if (ec) pattern = "/tmp/bladeway-bench-XXXXXX";
    // mkdtemp replaces the X's in place, so pattern must be a writable string.
    if (char* made = mkdtemp(pattern.data())) {
        ownDir_ = made;
        game_.dataDir = ownDir_;
    } else {
        error_ = "bladeway: cannot make a data directory for the benchmark (" + pattern + "): " + std::strerror(errno);
    }
}

BenchRun::~BenchRun() {
    // A directory named on the command line never sets ownDir_, so it is kept.
    if (ownDir_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(ownDir_, ec);
}

} // namespace bladeway_app

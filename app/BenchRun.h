#pragma once
#include <string>

#include "CommandLine.h"

namespace bladeway_app {

// Options of a benchmark's headless game run: seeded, in its own fresh data directory (unless the
// command line named one), so a benchmark never touches a player's saves.
class BenchRun {
public:
    explicit BenchRun(const Options& commandLine);
    ~BenchRun();
    BenchRun(const BenchRun&) = delete;
    BenchRun& operator=(const BenchRun&) = delete;

    Options& Game() { return game_; }
    // Empty when the data directory could not be made (the reason is in Error()).
    bool Ok() const { return !game_.dataDir.empty(); }
    const std::string& Error() const { return error_; }

private:
    Options game_;
    std::string ownDir_;
    std::string error_;
};

} // namespace bladeway_app

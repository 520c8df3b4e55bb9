#pragma once
#include "CommandLine.h"
#include "engine/core/Result.h"

namespace bladeway_app {

// The checks of a game run's options that need the file system or the content, made before the
// run starts (a usage error, exit 2, like the command line's own): the --scene named exists among
// the content's scenes (the error lists them), and --screenshot names a file that can be written
// (its folder exists and takes files, and the path is no folder). Nothing is made or changed.
engine::Status CheckRunOptions(const Options& options);

} // namespace bladeway_app

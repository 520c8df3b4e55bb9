#pragma once
// The runner's animation clips and its animator controller.
#include <string>
#include <vector>

#include "Json.h"

namespace runner_content {

using content_tools::Json;

struct NamedAsset {
    std::string name;
    Json json;
};

std::vector<NamedAsset> RunnerClips();
NamedAsset RunnerController();

} // namespace runner_content

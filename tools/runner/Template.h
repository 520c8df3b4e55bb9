#pragma once
#include "Json.h"

namespace runner_content {

using content_tools::Json;

// The runner template: the root with the capsule mover, steering and movement; the model with the
// animator, the animation driver, the skinned body and the bones; two blades with their trails;
// the three side volumes and the fury volume; the fury effect and the camera anchor.
Json RunnerTemplate();

} // namespace runner_content

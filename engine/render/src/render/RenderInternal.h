#pragma once
// Helpers shared by the renderer's sources.
#include "engine/render/Bounds.h"

namespace engine {

// The world box around a local box moved by m.
Bounds TransformBounds(const Bounds& local, const Mat4& m);

} // namespace engine

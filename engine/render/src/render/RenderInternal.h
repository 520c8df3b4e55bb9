#pragma once
// Helpers shared by the renderer's sources.
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/geometry/Bounds.h"

namespace engine {

// An object id as one number (map keys of the renderer's caches and lists).
inline uint64_t Key(ObjectId id) { return static_cast<uint64_t>(id.index) << 32 | id.generation; }

// The world box around a local box moved by m.
Bounds TransformBounds(const Bounds& local, const Mat4& m);

} // namespace engine

#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// A part of a mesh drawn with its own material: a list of triangles (three indices each).
struct SubMesh {
    std::vector<uint32_t> indices;
};

} // namespace engine

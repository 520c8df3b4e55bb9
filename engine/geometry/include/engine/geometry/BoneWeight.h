#pragma once
#include <array>
#include <cstdint>

namespace engine {

// Up to four bone influences of a vertex; weights sum to 1 (unused slots weigh 0).
struct BoneWeight {
    std::array<uint16_t, 4> index{0, 0, 0, 0};
    std::array<float, 4> weight{1, 0, 0, 0};
};

} // namespace engine

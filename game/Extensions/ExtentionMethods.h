#pragma once
#include "engine/core/Math.h"

// Vector helpers of the game.
struct ExtentionMethods {
    // Where value projects on the line from a to b: dot(value - a, b - a) / dot(b - a, b - a).
    // 0 at a, 1 at b, not clamped; offsets across the line do not count. a must differ from b.
    static float InverseLerp(const engine::Vec3& value, const engine::Vec3& a, const engine::Vec3& b) {
        const engine::Vec3 ab = b - a;
        return glm::dot(value - a, ab) / glm::dot(ab, ab);
    }
};

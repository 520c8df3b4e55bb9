#pragma once
// The engine's maths types: glm underneath, single precision throughout.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// lerp(a, b, t) = a + (b - a) * t with t clamped to 0..1.
inline float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
inline Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
// Where value lies between a and b, clamped to 0..1; 0 when a equals b.
inline float InverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    return std::clamp((value - a) / (b - a), 0.0f, 1.0f);
}
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Rotation from Euler angles in degrees, applied Z, then X, then Y (yaw last), as designers expect.
Quat QuatFromEuler(const Vec3& degrees);
// Euler angles in degrees (0..360) of a rotation, inverse of QuatFromEuler.
Vec3 EulerFromQuat(const Quat& q);

namespace Vectors {
inline constexpr Vec3 Zero{0, 0, 0};
inline constexpr Vec3 One{1, 1, 1};
inline constexpr Vec3 Up{0, 1, 0};
inline constexpr Vec3 Right{1, 0, 0};
// The engine's forward is +Z.
inline constexpr Vec3 Forward{0, 0, 1};
} // namespace Vectors

} // namespace engine

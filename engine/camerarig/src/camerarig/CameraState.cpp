/*
 * The maths shared by the camera stages: blending of lenses and whole states, exponential damping,
 * and building a rotation from a view direction. The functions keep no state, so damping relies on
 * callers passing in the previous value.
 */
#include "engine/camerarig/CameraState.h"

#include <cmath>

namespace engine {

LensSettings LensSettings::Lerp(const LensSettings& a, const LensSettings& b, float t) {
    LensSettings out;
    out.fieldOfView = a.fieldOfView + (b.fieldOfView - a.fieldOfView) * t;
    out.nearClipPlane = a.nearClipPlane + (b.nearClipPlane - a.nearClipPlane) * t;
    out.farClipPlane = a.farClipPlane + (b.farClipPlane - a.farClipPlane) * t;
    out.aspect = a.aspect + (b.aspect - a.aspect) * t;
    return out;
}

// Clamps t, so a blend never overshoots; LensSettings::Lerp called directly would extrapolate.
CameraState CameraState::Lerp(const CameraState& a, const CameraState& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    CameraState out;
    out.position = glm::mix(a.position, b.position, t);
    out.rotation = glm::normalize(glm::slerp(a.rotation, b.rotation, t));
    out.lens = LensSettings::Lerp(a.lens, b.lens, t);
    return out;
}

float Damp(float amount, float dampTime, float dt) {
    // Without damping the whole amount is applied, even when dt is 0; with damping a zero dt moves
    // nothing.
    if (dampTime <= 0 || dt <= 0) return dt <= 0 && dampTime > 0 ? 0.0f : amount;
    // ln(100): after dampTime seconds 1% of the distance is left.
    constexpr float kLn100 = 4.605170186f;
    // The result does not depend on the frame rate: amount 10 with dampTime 1 moves 9.9 in one
    // step of 1 s, or 9 and then 0.9 in two steps of 0.5 s.
    return amount * (1.0f - std::exp(-kLn100 * dt / dampTime));
}

Vec3 Damp(const Vec3& amount, const Vec3& dampTime, float dt) {
    return {Damp(amount.x, dampTime.x, dt), Damp(amount.y, dampTime.y, dt), Damp(amount.z, dampTime.z, dt)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    const float len = glm::length(forward);
    if (len < 1e-6f) return Quat(1, 0, 0, 0);
    const Vec3 f = forward / len;
    Vec3 right = glm::cross(up, f);
    if (glm::length(right) < 1e-6f) {
        // Looking along up: any heading will do; keep +X as right.
        right = glm::cross(Vec3(0, 0, 1), f);
        if (glm::length(right) < 1e-6f) right = Vec3(1, 0, 0);
    }
    right = glm::normalize(right);
    const Vec3 u = glm::cross(f, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, u, f)));
}

Vec3 DampInFrame(const Vec3& previous, const Vec3& desired, const Quat& frame, const Vec3& dampTime, float dt) {
    // Damping runs on the frame's own axes, so each dampTime component follows the frame as it
    // turns.
    const Vec3 local = glm::inverse(frame) * (desired - previous);
    return previous + frame * Damp(local, dampTime, dt);
}

} // namespace engine

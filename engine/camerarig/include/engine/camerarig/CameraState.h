#pragma once
#include "engine/camerarig/LensSettings.h"
#include "engine/core/Math.h"

namespace engine {

// Where a virtual camera (or the blend of two) puts the engine camera.
struct CameraState {
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    LensSettings lens;

    // Position and lens by t, rotation by spherical interpolation.
    static CameraState Lerp(const CameraState& a, const CameraState& b, float t);
};

// Exponential damping: the part of `amount` to cover in dt so that about 99% of it is covered
// after dampTime seconds. dampTime <= 0 covers all of it at once.
float Damp(float amount, float dampTime, float dt);
Vec3 Damp(const Vec3& amount, const Vec3& dampTime, float dt);
// A body stage's damped move from previous toward desired, with the damping times given per axis of
// the frame (x right, y up, z forward of the frame).
Vec3 DampInFrame(const Vec3& previous, const Vec3& desired, const Quat& frame, const Vec3& dampTime, float dt);

// The rotation whose +Z looks along forward with no roll relative to up (identity for a zero
// direction).
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));

} // namespace engine

#include "engine/camerarig/Composer.h"

#include <cmath>

#include "engine/camerarig/VirtualCamera.h"

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;

float WrapAngle(float a) {
    while (a > kPi) a -= 2 * kPi;
    while (a < -kPi) a += 2 * kPi;
    return a;
}
void YawPitch(const Vec3& dir, float& yaw, float& elevation) {
    yaw = std::atan2(dir.x, dir.z);
    elevation = std::atan2(dir.y, std::sqrt(dir.x * dir.x + dir.z * dir.z));
}
Quat FromYawPitch(float yaw, float elevation) {
    return glm::angleAxis(yaw, Vec3(0, 1, 0)) * glm::angleAxis(-elevation, Vec3(1, 0, 0));
}
} // namespace

void Composer::MutateCameraState(VirtualCamera& camera, CameraState& state, float dt, bool previousValid) {
    SceneObject* target = camera.lookAt.Get();
    if (!target) {
        havePrevious_ = false;
        return;
    }
    const Vec3 point = target->Position() + target->Rotation() * trackedObjectOffset;
    const Vec3 dir = point - state.position;
    if (glm::length(dir) < 1e-5f) return;

    // The screen point's direction in the camera's space is (lx, ly, 1). Solve for the pitch that
    // gives it the target's elevation, then the heading, with the camera's right kept level.
    const float tanV = std::tan(glm::radians(state.lens.fieldOfView) * 0.5f);
    const float tanH = tanV * state.lens.aspect;
    const float lx = (screenX - 0.5f) * 2.0f * tanH;
    const float ly = (0.5f - screenY) * 2.0f * tanV;
    const Vec3 d = glm::normalize(dir);
    const float n = std::sqrt(lx * lx + ly * ly + 1.0f);
    const float a = std::sqrt(ly * ly + 1.0f);
    float elevation = std::asin(std::clamp(d.y * n / a, -1.0f, 1.0f)) - std::atan2(ly, 1.0f);
    elevation = std::clamp(elevation, -1.55f, 1.55f);
    const float zAfterPitch = -ly * std::sin(elevation) + std::cos(elevation);
    float yaw = std::atan2(d.x, d.z) - std::atan2(lx, zAfterPitch);

    if (previousValid && havePrevious_) {
        float prevYaw, prevElevation;
        YawPitch(previousRotation_ * Vec3(0, 0, 1), prevYaw, prevElevation);
        yaw = prevYaw + Damp(WrapAngle(yaw - prevYaw), horizontalDamping, dt);
        elevation = prevElevation + Damp(elevation - prevElevation, verticalDamping, dt);
    }
    state.rotation = FromYawPitch(yaw, elevation);
    previousRotation_ = state.rotation;
    havePrevious_ = true;
}

void Composer::ForcePosition(const Vec3&, const Quat&) {
    // Placed at once: the next frame aims straight at the target instead of turning toward it
    // from the forced rotation, so nothing sweeps in.
    havePrevious_ = false;
}

void HardLookAt::MutateCameraState(VirtualCamera& camera, CameraState& state, float, bool) {
    SceneObject* target = camera.lookAt.Get();
    if (!target) return;
    const Vec3 dir = target->Position() - state.position;
    if (glm::length(dir) < 1e-5f) return;
    state.rotation = LookRotation(dir);
}

} // namespace engine

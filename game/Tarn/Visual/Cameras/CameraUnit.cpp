#include "Tarn/Visual/Cameras/CameraUnit.h"

#include "Tarn/Visual/Cameras/CamerasManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/FieldVisitor.h"

namespace Tarn::Visual::Cameras {

int32_t CameraUnit::NameHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int32_t>(h);
}

void CameraUnit::Fields(engine::FieldVisitor& f) {
    f("_defaultTransformPivot", _defaultTransformPivot);
    f("_cameraType", _cameraType);
}

void CameraUnit::Created() {
    id_ = NameHash(Owner().Name());
    camera_ = Owner().GetComponent<engine::Camera>();
    if (!camera_) {
        // Children count as active by their own flags: while this object activates, theirs may not
        // be brought up to date yet.
        for (engine::Camera* c : Owner().GetComponentsInChildren<engine::Camera>(true)) {
            bool active = true;
            for (const engine::SceneObject* o = &c->Owner(); o && o != &Owner(); o = o->Parent()) active &= o->ActiveSelf();
            if (active) {
                camera_ = c;
                break;
            }
        }
    }
    if (auto* manager = CamerasManager::Instance()) manager->AddCameraUnit(*this);
    else engine::Log::Error("CameraUnit '" + Owner().Path() + "': no CamerasManager to register with");
}

void CameraUnit::StopGlides() {
    StopRoutine(positionGlide_);
    StopRoutine(rotationGlide_);
    positionGlide_ = {};
    rotationGlide_ = {};
}

engine::Routine CameraUnit::GlidePosition(engine::Vec3 to, float time) {
    const engine::Vec3 from = Owner().Position();
    for (float t = 0; t < time;) {
        co_await engine::wait::NextFrame{};
        t += engine::Time::DeltaTime();
        Owner().SetPosition(glm::mix(from, to, std::min(1.0f, t / time)));
    }
    Owner().SetPosition(to);
}

engine::Routine CameraUnit::GlideRotation(engine::Quat to, float time) {
    const engine::Quat from = Owner().Rotation();
    for (float t = 0; t < time;) {
        co_await engine::wait::NextFrame{};
        t += engine::Time::DeltaTime();
        Owner().SetRotation(glm::slerp(from, to, std::min(1.0f, t / time))); // the shortest path
    }
    Owner().SetRotation(to);
}

void CameraUnit::MoveCameraToTransform(const engine::SceneObject& target, float time) {
    StopGlides();
    positionGlide_ = StartRoutine(GlidePosition(target.Position(), time));
    rotationGlide_ = StartRoutine(GlideRotation(target.Rotation(), time));
}

void CameraUnit::MoveCameraToTransform(const engine::SceneObject& target, const CameraAnimSettings& animSettings) {
    StopGlides();
    positionGlide_ = StartRoutine(GlidePosition(target.Position(), animSettings.moveTime));
    if (animSettings.hasRotationData)
        rotationGlide_ = StartRoutine(GlideRotation(target.Rotation(), animSettings.rotationTime));
}

void CameraUnit::ResetTransform() {
    engine::SceneObject* pivot = _defaultTransformPivot.Get();
    if (!pivot) return;
    StopGlides();
    Owner().SetPositionAndRotation(pivot->Position(), pivot->Rotation());
}

} // namespace Tarn::Visual::Cameras

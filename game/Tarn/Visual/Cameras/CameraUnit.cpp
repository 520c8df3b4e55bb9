/*
 * Turns a target transform into tweens on the unit's own object. Created takes the id and the
 * camera from that object before the unit joins the manager's list. Glide state lives in the tween
 * library under the owner object, so starting, stopping and querying a glide go through Owner(),
 * and old tweens are killed before the transform is set anew.
 */
#include "Tarn/Visual/Cameras/CameraUnit.h"

#include "Tarn/Visual/Cameras/CamerasManager.h"
#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/io/FieldVisitor.h"
#include "engine/tween/Tweens.h"

namespace Tarn::Visual::Cameras {

int32_t CameraUnit::NameHash(std::string_view name) {
    uint32_t h = 2166136261u;
    // Bytes are read unsigned so that those above 127 do not sign-extend into the upper bits, and
    // the product wraps modulo 2^32. An empty name gives -2128831035.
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
            for (const engine::SceneObject* o = &c->Owner(); o && o != &Owner(); o = o->Parent())
                active &= o->ActiveSelf();
            if (active) {
                camera_ = c;
                break;
            }
        }
    }
    if (auto* manager = CamerasManager::Instance()) manager->AddCameraUnit(*this);
    else engine::ContentError(*this, "no CamerasManager to register with");
}

void CameraUnit::StopGlides() { engine::Tweens::Kill(Owner()); }

bool CameraUnit::IsGliding() const { return engine::Tweens::IsTweening(Owner()); }

void CameraUnit::MoveCameraToTransform(const engine::SceneObject& target, float time) {
    StopGlides();
    engine::Tweens::Move(Owner(), target.Position(), time);
    engine::Tweens::Rotate(Owner(), target.EulerAngles(), time, engine::RotateMode::Fast);
}

void CameraUnit::MoveCameraToTransform(const engine::SceneObject& target, const CameraAnimSettings& animSettings) {
    // Without rotation data this still ends a rotation left from an earlier glide, and the unit
    // keeps the angle it had reached.
    StopGlides();
    engine::Tweens::Move(Owner(), target.Position(), animSettings.moveTime).SetEase(animSettings.moveEase);
    if (animSettings.hasRotationData)
        engine::Tweens::Rotate(Owner(), target.EulerAngles(), animSettings.rotationTime, engine::RotateMode::Fast)
            .SetEase(animSettings.rotationEase);
}

void CameraUnit::ResetTransform() {
    engine::SceneObject* pivot = _defaultTransformPivot.Get();
    // Without a pivot a running glide carries on, because the return comes before the stop.
    if (!pivot) return;
    StopGlides();
    Owner().SetPositionAndRotation(pivot->Position(), pivot->Rotation());
}

} // namespace Tarn::Visual::Cameras

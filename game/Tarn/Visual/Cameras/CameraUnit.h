#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "Tarn/Visual/Cameras/CameraAnimSettings.h"
#include "Tarn/Visual/Cameras/CameraTypes.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

namespace Tarn::Visual::Cameras {

// A movable camera rig. It registers with CamerasManager when created and glides to a target
// transform with tweens: position and rotation (by the shortest path) together over the given
// time; a new glide stops every tween on the unit where it stands.
class CameraUnit final : public engine::Component {
public:
    static constexpr std::string_view RegisteredName = "CameraUnit";
    engine::Ref<engine::SceneObject> _defaultTransformPivot;
    CameraTypes _cameraType = CameraTypes::other;

    CameraTypes CameraType() const { return _cameraType; }
    // The unit's id, the hash of its object name (named apart from engine::Object::Id, the handle).
    int32_t UnitId() const { return id_; }
    // The engine camera on the unit's object or, failing that, among its active children.
    engine::Camera* CameraComponent() const { return camera_.Get(); }
    bool IsGliding() const;

    void MoveCameraToTransform(const engine::SceneObject& target, float time);
    void MoveCameraToTransform(const engine::SceneObject& target, const CameraAnimSettings& animSettings);
    void ResetTransform();

    // The fixed 32-bit hash of an object name behind Id (FNV-1a).
    static int32_t NameHash(std::string_view name);

    void Created() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void StopGlides();

    int32_t id_ = 0;
    engine::Ref<engine::Camera> camera_;
};

} // namespace Tarn::Visual::Cameras

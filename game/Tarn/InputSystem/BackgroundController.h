#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace Tarn::InputSystem {

// Keeps the input surface filling the view of the camera it hangs under: one unit inside the far
// clip plane, on the camera's axis, the sprite and the collider sized to the visible rectangle.
// The surface's local rotation and scale are left alone (it is expected to face the camera at
// unit scale). Without a camera nothing changes. Besides the calls of AdjustBackground, it refits
// itself after every frame in which the camera's aspect (a resized window), field of view or far
// clip plane changed, so a tap anywhere on the screen keeps landing on the surface.
class BackgroundController final : public engine::Component {
public:
    static constexpr std::string_view RegisteredName = "BackgroundController";
    // The sprite and the collider on the same object, the nearest camera on it or its parents;
    // taken at creation when not set.
    engine::Ref<engine::SpriteRenderer> renderer;
    engine::Ref<engine::BoxCollider2D> collider;
    engine::Ref<engine::Camera> camera;

    void AdjustBackground();
    float CalculateHeight();
    void AdjustRenderer(float height);
    void AdjustCollider(float height);

    void Created() override;
    void LateTick(float dt) override;

private:
    // The camera's view as it was at the last fit.
    float fittedAspect_ = 0, fittedFieldOfView_ = 0, fittedFarClipPlane_ = 0;
};

} // namespace Tarn::InputSystem

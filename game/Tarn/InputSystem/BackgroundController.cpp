/*
 * Fits the input surface to its camera in one pass: place it at depth, derive the visible height
 * there, then size sprite and collider from that height. The camera values stored after each fit
 * let the late tick skip the work until one of them differs.
 */
#include "Tarn/InputSystem/BackgroundController.h"

#include <cmath>

#include "engine/core/SceneObject.h"

namespace Tarn::InputSystem {

void BackgroundController::Created() {
    if (!renderer) renderer = Owner().GetComponent<engine::SpriteRenderer>();
    if (!collider) collider = Owner().GetComponent<engine::BoxCollider2D>();
    if (!camera) camera = Owner().GetComponentInParent<engine::Camera>();
    AdjustBackground();
}

void BackgroundController::AdjustBackground() {
    if (!camera) return;
    // This call also moves the object, so calling CalculateHeight alone shifts the surface without
    // resizing it.
    const float h = CalculateHeight();
    AdjustRenderer(h);
    AdjustCollider(h);
    fittedAspect_ = camera->Aspect();
    fittedFieldOfView_ = camera->fieldOfView;
    fittedFarClipPlane_ = camera->farClipPlane;
}

void BackgroundController::LateTick(float) {
    const engine::Camera* cam = camera.Get();
    if (!cam) return;
    if (cam->Aspect() != fittedAspect_ || cam->fieldOfView != fittedFieldOfView_ ||
        cam->farClipPlane != fittedFarClipPlane_)
        AdjustBackground();
}

float BackgroundController::CalculateHeight() {
    engine::Camera* cam = camera.Get();
    if (!cam) return 0;
    const float z = cam->farClipPlane - 1.0f;
    Owner().SetLocalPosition(engine::Vec3(0, 0, z));
    // Half the vertical angle in radians; its tangent times the distance is half the visible
    // height. A field of view of 90 and a far plane at 101 give z = 100 and height 200, and aspect
    // 0.5 then makes the width 100.
    const float halfFov = cam->fieldOfView * 0.5f * 3.14159265358979f / 180.0f;
    return 2.0f * std::tan(halfFov) * z;
}

void BackgroundController::AdjustRenderer(float height) {
    if (auto* r = renderer.Get(); r && camera) r->size = engine::Vec2(camera->Aspect() * height, height);
}

void BackgroundController::AdjustCollider(float height) {
    if (auto* c = collider.Get(); c && camera) c->size = engine::Vec2(camera->Aspect() * height, height);
}

} // namespace Tarn::InputSystem

/*
 * Turns a pointer press into picked items: Tick detects the press and PickAt casts the ray, asks
 * each item through CheckPicked and reports the picked ones by event.
 */
#include "Game/PickUpAbleManager.h"

#include "Game/IPickUpAbleItem.h"
#include "engine/core/SceneObject.h"
#include "engine/io/FieldVisitor.h"
#include "engine/io/ValidationContext.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Input.h"

PickUpAbleManager::PickUpAbleManager() {
    // With this empty handler in place, PickAt raises the event without checking for listeners.
    OnIngredientClick.Add([](Temp) {});
}

void PickUpAbleManager::Fields(engine::FieldVisitor& f) { f("_camera", _camera); }

void PickUpAbleManager::Validate(engine::ValidationContext& context) {
    if (!_camera) context.Error("_camera", "no camera set; taps cannot pick anything up");
}

void PickUpAbleManager::Tick(float) {
    // The primary button: the left mouse button or the first finger.
    if (!engine::Input::GetPointerDown(engine::kMouseLeft) && !engine::Input::GetPointerDown(0)) return;
    PickAt(engine::Input::PointerPosition());
}

void PickUpAbleManager::PickAt(const engine::Vec2& screenPoint) {
    auto* camera = _camera.Get();
    if (!camera) return;
    const engine::Ray ray = camera->ScreenPointToRay(screenPoint);
    // The mask 1 << 8 is 256, the single bit of layer 8, so colliders on other layers are not
    // returned.
    for (const auto& hit : engine::Physics::RaycastAll(ray.origin, ray.direction, kRayLength, kItemLayerMask)) {
        if (!hit.collider) continue;
        // The item has to sit on the same object as the collider that was hit.
        auto* item = hit.collider->Owner().GetComponent<IPickUpAbleItem>();
        if (!item) continue;
        Temp type = Temp::None;
        // An item that refuses raises nothing, and the loop goes on to the next hit.
        if (item->CheckPicked(type)) OnIngredientClick.Raise(type);
    }
}

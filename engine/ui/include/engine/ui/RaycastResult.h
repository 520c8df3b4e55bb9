#pragma once
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Raycaster;

// One hit of a pointer ray cast: the object hit and how it ranks against other hits.
struct RaycastResult {
    Ref<SceneObject> gameObject;
    Ref<Raycaster> module;
    bool isUi = false;        // user-interface hits rank above collider hits
    int32_t sortingOrder = 0; // the canvas's sort order (user interface)
    int32_t depth = 0;        // draw order within the canvas, higher is on top
    float distance = 0;       // along the camera ray (colliders)
    Vec3 worldPosition{0, 0, 0};
    Vec2 screenPosition{0, 0};

    bool IsValid() const { return static_cast<bool>(gameObject); }
};

} // namespace engine

#pragma once
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

// The record a pointer receiver gets: which pointer, where, and what it pressed, drags and is over.
// One record lives per pointer id for as long as the pointer is known to the event system.
class PointerEventData {
public:
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };

    int32_t pointerId = 0;    // touches 0.., mouse -1 left, -2 right, -3 middle
    Vec2 position{0, 0};      // pixels from the screen's lower-left corner
    Vec2 pressPosition{0, 0}; // where the current press began
    Vec2 delta{0, 0};         // movement since the last event of this pointer
    Vec2 scrollDelta{0, 0};
    InputButton button = InputButton::Left;

    Ref<SceneObject> pointerEnter;    // the object the pointer is over (that took enter)
    Ref<SceneObject> pointerPress;    // the object that took the down (receives up and click)
    Ref<SceneObject> rawPointerPress; // the object hit at the press, receiver or not
    Ref<SceneObject> pointerDrag;     // the object that takes the drag events of this press
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int32_t clickCount = 0;
    double clickTime = 0;
    // Set by a receiver to tell the others that it handled the event (advisory).
    bool used = false;

    bool IsTouch() const { return pointerId >= 0; }
};

} // namespace engine

#pragma once
#include <map>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/platform/RawPointerEvent.h"
#include "engine/ui/PointerEventData.h"

namespace engine {
class Raycaster;
}

namespace engine {

// The pointer event system: turns raw pointer events into receiver calls.
//
// For every event the pointer's position is ray cast: user interface first (topmost canvas, last
// sibling first, raycast targets only), then the ray casters on cameras (nearest collider first).
// The first hit is the object under the pointer. An event of a pointer that did not move and whose
// button did not change (a Move or Scroll at the position of its last cast) keeps what the pointer
// was over, unless a ray caster or canvas was made or destroyed, or a modal window opened or
// closed, since. Per pointer id:
//
//   raw event         receiver calls (in this order)
//   Down              [exit old, enter new], down, initialize potential drag
//   Move, pressed     [exit, enter]; once past the drag threshold: begin drag; then drag
//   Move, not pressed [exit, enter]                    (mouse hover)
//   Up                up, then click (no drag happened, released over the pressed object)
//                     or drop (a drag happened, on the object under the pointer), then end drag;
//                     a touch then exits what it was over
//   Scroll            scroll
//
// Whoever takes a press keeps the pointer until its release: up, click and the drag events go to
// the pressed and dragged objects wherever the pointer is. No click follows a drag. Fingers are
// tracked one by one through their ids. The drag threshold is pixelDragThreshold at the reference
// resolution (1080x1920), scaled with the screen.
//
// While a modal platform window shows (PlatformWindows::ModalWindow), the rays see only that
// window, and a press held by anything else is released (up and end drag, no click) when the
// first event after the window opened comes: nothing under the window is pressed or dragged.
class EventSystem final : public Component {
public:
    static constexpr std::string_view RegisteredName = "EventSystem";
    int32_t pixelDragThreshold = 10;

    // The event system the UI system feeds (the first enabled one); null when there is none.
    static EventSystem* Current();

    void Process(const std::vector<RawPointerEvent>& events, Vec2 screen);
    // Every hit at the position, sorted: UI (by canvas order, then draw order), then colliders.
    std::vector<RaycastResult> RaycastAll(const PointerEventData& eventData) const;
    // The record of a pointer id while it is known, else null.
    const PointerEventData* PointerData(int32_t pointerId) const;
    // Whether a pointer (by id) is over a user-interface graphic.
    bool IsPointerOverUi(int32_t pointerId) const;
    // The drag threshold in pixels for a screen of that size.
    float DragThresholdPixels(Vec2 screen) const;

    // The element with keyboard focus (an input field being edited).
    SceneObject* CurrentSelectedGameObject() const { return selected_.Get(); }
    void SetSelectedGameObject(SceneObject* object);

    // The UI system keeps a list of the event systems: told when one is made or destroyed.
    void Created() override;
    void Destroyed() override;
    void Disabled() override;
    void Fields(FieldVisitor& f) override;

private:
    struct Pointer {
        PointerEventData data;
        bool pressed = false;
        bool cast = false; // pointerCurrentRaycast holds a cast at castPosition
        Vec2 castPosition{0, 0};
        uint64_t castReceivers = 0; // UiSystem::ReceiversGeneration() at that cast
    };
    void ProcessOne(const RawPointerEvent& event, Vec2 screen);
    void Press(Pointer& p);
    void Move(Pointer& p, Vec2 screen);
    void Release(Pointer& p);
    // Ends a drag that is running and forgets the press: the last step of a release.
    void EndPress(Pointer& p);
    void UpdateHover(PointerEventData& data, SceneObject* over);
    void CancelOutside(const SceneObject& window);
    void Raycast(PointerEventData& data);
    static void Rank(std::vector<RaycastResult>& hits);

    std::map<int32_t, Pointer> pointers_;
    std::vector<Ref<Raycaster>> raycasters_; // the ray casters of the events being processed
    std::vector<RaycastResult> firstHits_;
    bool processing_ = false;
    Ref<SceneObject> selected_;
    Ref<SceneObject> modal_; // the modal platform window the last event saw
};

} // namespace engine

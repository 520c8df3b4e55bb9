#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

// A source of pointer hits for the event system: canvases (GraphicRaycaster) and cameras
// (PhysicsRaycaster). The event system asks every enabled one in the loaded scenes.
class Raycaster : public Component {
public:
    // Appends the hits at the pointer's position.
    virtual void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& out) = 0;
    // Appends at least the hit that ranks first of those Raycast appends, where only the object
    // under the pointer is wanted; by default all of them. A caster that can find its first hit
    // alone more cheaply appends only it.
    virtual void RaycastFirst(const PointerEventData& eventData, std::vector<RaycastResult>& out) {
        Raycast(eventData, out);
    }
    // The UI system keeps a list of the ray casters: told when one is made or destroyed.
    void Created() override;
    void Destroyed() override;
};

} // namespace engine

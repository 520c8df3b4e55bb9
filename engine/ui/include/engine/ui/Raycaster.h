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
    // The UI system keeps a list of the ray casters: told when one is made or destroyed.
    void Created() override;
    void Destroyed() override;
};

} // namespace engine

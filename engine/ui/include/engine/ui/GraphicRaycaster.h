#pragma once
#include <string_view>

#include "engine/ui/Raycaster.h"

namespace engine {

// Hits the graphics of the canvas on its object: raycast targets only, on shown canvases, outside
// canvas groups that let rays through; the last drawn (last sibling) first.
class GraphicRaycaster final : public Raycaster {
public:
    static constexpr std::string_view RegisteredName = "GraphicRaycaster";
    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& out) override;
};

} // namespace engine

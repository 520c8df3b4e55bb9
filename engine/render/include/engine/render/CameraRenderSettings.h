#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/io/FieldVisitor.h"
#include "engine/render/Camera.h"

namespace engine {

enum class CameraRenderType {
    Base = 0,    // draws on its own, in depth order, clearing as its clear flags say
    Overlay = 1, // draws only in a base camera's stack, over it: clears depth, never colour
};

// Per-camera render settings on the camera's object: whether the camera is a base or an overlay
// camera, and (for a base camera) the overlay cameras drawn over it, in order. Both can change
// at any time; the next frame draws the new arrangement. A camera without this component is a
// base camera with an empty stack. Stack entries that are not overlay cameras, disabled, or
// destroyed are skipped. An overlay camera that draws over the interface is drawn after the
// screen's interface (the canvases) instead of with its stack, so what it shows (a celebration's
// confetti) falls in front of the windows.
class CameraRenderSettings final : public Component {
public:
    static constexpr std::string_view RegisteredName = "CameraRenderSettings";
    CameraRenderType renderType = CameraRenderType::Base;
    std::vector<Ref<Camera>> cameraStack;
    bool drawOverInterface = false;

    void Fields(FieldVisitor& f) override {
        f("renderType", renderType);
        f("cameraStack", cameraStack);
        f("drawOverInterface", drawOverInterface);
    }
};

} // namespace engine

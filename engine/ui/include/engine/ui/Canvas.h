#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

// A surface of user-interface elements, laid out from a reference resolution and drawn over the
// screen or on a plane in front of a camera. Disabling the component hides the whole canvas (and
// takes it out of ray casting). A canvas inside another is laid out as an element of the outer
// one and shares its scale and sort order; it can still be switched off on its own.
class Canvas final : public Component {
public:
    static constexpr std::string_view RegisteredName = "Canvas";
    enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1 };
    // How the reference resolution meets the screen. MatchWidthOrHeight: a blend of the width's and
    // the height's scale (matchWidthOrHeight). Expand: the largest scale at which the whole
    // reference resolution still fits on the screen, so a layout made for it never leaves any
    // screen; the canvas grows in the other direction (a taller phone, a landscape window).
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1 };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // Camera object for ScreenSpaceCamera; the canvas lies planeDistance in front of it.
    Ref<SceneObject> worldCamera;
    float planeDistance = 100;
    // Higher draws on top and takes pointer events first.
    int32_t sortingOrder = 0;
    Vec2 referenceResolution{1080, 1920};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // MatchWidthOrHeight: 0 scales with the width, 1 with the height, between them a blend (log average).
    float matchWidthOrHeight = 0.5f;

    bool IsRootCanvas() const;
    Canvas& RootCanvas();
    const Canvas& RootCanvas() const;
    // Screen pixels per canvas unit for a screen of this size (the root's settings).
    float ScaleFactor(Vec2 screen) const;
    float ScaleFactor() const;
    // The canvas's own rectangle in canvas units (the screen divided by the scale factor).
    Vec2 CanvasSize() const;
    // True while this canvas and every canvas above it is enabled and its object active.
    bool IsShown() const;
    // The sort order that decides which canvas is on top (the root's).
    int32_t EffectiveSortingOrder() const;

    void Fields(FieldVisitor& f) override;
    // Tell the user-interface module that the set of canvases changed.
    void Created() override;
    void Destroyed() override;
};

} // namespace engine

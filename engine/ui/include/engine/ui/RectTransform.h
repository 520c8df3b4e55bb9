#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;

// The rectangle of a user-interface element, laid out inside its parent's rectangle.
//
// anchorMin/anchorMax are fractions (0..1) of the parent rectangle; the element's corners sit at
// the anchors plus offsetMin/offsetMax. sizeDelta is the size beyond the anchors' span;
// anchoredPosition the pivot's offset from the anchor point interpolated at the pivot. All are
// canvas units (the canvas's reference resolution) and may be changed at any time: the layout is
// computed when asked, so tweens can move and size elements. The object's local scale (x, y)
// scales the element about its pivot; its local position and rotation are not used.
class RectTransform final : public Component {
public:
    static constexpr std::string_view RegisteredName = "RectTransform";
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    Vec2 pivot{0.5f, 0.5f};

    // The lower-left and upper-right corners relative to the anchors (derived from the above).
    Vec2 OffsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    Vec2 OffsetMax() const { return anchoredPosition + sizeDelta * (Vec2(1, 1) - pivot); }
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    // Anchors both at (0,0)-(1,1) with zero offsets: fills the parent.
    void Stretch();

    // The element's rectangle in its own space (origin at the pivot), canvas units, unscaled.
    engine::Rect Rect() const;
    // The rectangle in canvas units from the root canvas's lower-left corner, scales applied.
    engine::Rect CanvasRect() const;
    // The rectangle in screen pixels from the screen's lower-left corner.
    engine::Rect ScreenRect() const;
    // The root canvas this element lies on, or null.
    Canvas* RootCanvas() const;

    void Fields(FieldVisitor& f) override;

    // Where an element lies on its root canvas; walks down a tree one level at a time, so the
    // canvas traversals (ray casting, drawing) place each element from its parent's placement.
    struct Placement {
        Vec2 origin{0, 0}; // the element's pivot in root canvas units
        Vec2 scale{1, 1};  // canvas units per local unit
        Vec2 size{0, 0};   // unscaled size
        Vec2 pivot{0.5f, 0.5f};
        engine::Rect CanvasRect() const;
    };
    static Placement PlaceRoot(const Canvas& root);
    // A child of the element placed at parent; rect is the child's RectTransform (null: the child
    // passes the parent's rectangle on).
    static Placement PlaceChild(const Placement& parent, const SceneObject& child, const RectTransform* rect);
    static Placement PlacementOf(const SceneObject& object);
};

} // namespace engine

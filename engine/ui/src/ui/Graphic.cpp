/*
 * Gives drawable UI components their effective colour, screen rectangle, visibility and pointer
 * hit test, looking up the transform, canvas and group alpha through the owner on each call.
 */
#include "engine/ui/Graphic.h"

#include "engine/io/FieldVisitor.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Color Graphic::DrawColor() const { return DrawColor(CanvasGroup::AlphaOf(Owner())); }

// Alphas multiply: 0.8 with a tint of 0.5 in a group at 0.5 draws at 0.2.
Color Graphic::DrawColor(float groupAlpha) const {
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a * groupAlpha};
}

RectTransform* Graphic::GetRectTransform() const { return Owner().GetComponent<RectTransform>(); }

Canvas* Graphic::GetCanvas() const { return Owner().GetComponentInParent<Canvas>(); }

// Without a RectTransform the rectangle is empty, which Raycast never accepts.
engine::Rect Graphic::ScreenRect() const {
    auto* rt = GetRectTransform();
    return rt ? rt->ScreenRect() : engine::Rect{};
}

bool Graphic::Raycast(Vec2 screenPoint, const engine::Rect& screenRect) const {
    return screenRect.width > 0 && screenRect.height > 0 && screenRect.Contains(screenPoint);
}

// A fully transparent graphic counts as invisible, even when only its group has faded out.
bool Graphic::IsVisible() const {
    if (!IsActiveAndEnabled()) return false;
    Canvas* canvas = GetCanvas();
    if (!canvas || !canvas->IsShown()) return false;
    return DrawColor().a > 0;
}

void Graphic::Fields(FieldVisitor& f) {
    f("color", color);
    f("raycastTarget", raycastTarget);
}

} // namespace engine

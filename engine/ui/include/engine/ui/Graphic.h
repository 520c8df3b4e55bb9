#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform;
class Canvas;

// Something drawn on a canvas: a colour, a raycast-target flag, and the rectangle of the object's
// RectTransform. Only graphics that are raycast targets take pointer events; labels and
// decorations with the flag off let a tap through to what lies behind them.
class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    const Color& GetColor() const { return color; }
    void SetColor(const Color& c) { color = c; }
    // A multiplier set by selectables (pressed, disabled ...), kept apart from the designer colour.
    void SetTint(const Color& tint) { tint_ = tint; }
    const Color& Tint() const { return tint_; }
    // What is drawn: colour times tint, alpha times the canvas groups' alpha.
    Color DrawColor() const;
    // The same with the canvas groups' alpha already known (canvas traversals).
    Color DrawColor(float groupAlpha) const;

    RectTransform* GetRectTransform() const;
    Canvas* GetCanvas() const;
    // Pixels, from the screen's lower-left corner; empty without a RectTransform.
    engine::Rect ScreenRect() const;
    // Whether a screen point (pixels) hits this graphic; images with a partial fill are hit on
    // their whole rectangle, like a button behind a bar.
    bool Raycast(Vec2 screenPoint) const { return Raycast(screenPoint, ScreenRect()); }
    // The same, with the graphic's screen rectangle already known; override for other shapes.
    virtual bool Raycast(Vec2 screenPoint, const engine::Rect& screenRect) const;
    // Drawn at all: active, enabled, on a shown canvas, not faded out entirely.
    bool IsVisible() const;

    void Fields(FieldVisitor& f) override;

private:
    Color tint_ = Color::White();
};

} // namespace engine

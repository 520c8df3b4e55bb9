/*
 * Turns anchors, pivots, offsets and sizes into rectangles. PlacementOf climbs to the root canvas,
 * or to an object without a parent, and PlaceChild then applies one level at a time on the way
 * down. Results are in canvas units until ScreenRect applies the canvas scale factor. Nothing is
 * cached, so each query costs a walk up the hierarchy.
 */
#include "engine/ui/RectTransform.h"

#include "engine/io/FieldVisitor.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"

namespace engine {

// Moves the minimum corner and leaves the maximum one in place: with pivot 0.5, an offset of 10
// shrinks the size by 10 and shifts the position by 5.
void RectTransform::SetOffsetMin(Vec2 v) {
    const Vec2 offset = v - OffsetMin();
    sizeDelta -= offset;
    anchoredPosition += offset * (Vec2(1, 1) - pivot);
}

void RectTransform::SetOffsetMax(Vec2 v) {
    const Vec2 offset = v - OffsetMax();
    sizeDelta += offset;
    anchoredPosition += offset * pivot;
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
}

// With the origin at the centre, the unscaled canvas runs from 0,0 to its size.
RectTransform::Placement RectTransform::PlaceRoot(const Canvas& root) {
    Placement f;
    f.size = root.CanvasSize();
    f.pivot = {0.5f, 0.5f};
    f.origin = f.size * f.pivot;
    return f;
}

RectTransform::Placement RectTransform::PlaceChild(const Placement& pf, const SceneObject& object,
                                                   const RectTransform* rt) {
    // An object without a RectTransform passes its parent's placement on unchanged, its own scale
    // ignored.
    if (!rt) return pf;
    const Vec2 parentMin = -pf.pivot * pf.size;
    const Vec2 anchorPoint = parentMin + pf.size * (rt->anchorMin + (rt->anchorMax - rt->anchorMin) * rt->pivot);
    const Vec2 pivotLocal = anchorPoint + rt->anchoredPosition;
    Placement f;
    // Anchors 0 to 1 in a parent 200 wide with sizeDelta -20 give 180; equal anchors leave
    // sizeDelta alone as the size.
    f.size = (rt->anchorMax - rt->anchorMin) * pf.size + rt->sizeDelta;
    f.pivot = rt->pivot;
    // Uses the parent's scale only: the object's own scale acts around its pivot and must not move
    // it.
    f.origin = pf.origin + pf.scale * pivotLocal;
    const Vec3 s = object.LocalScale();
    f.scale = pf.scale * Vec2(s.x, s.y);
    return f;
}

RectTransform::Placement RectTransform::PlacementOf(const SceneObject& object) {
    if (auto* canvas = object.GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) return PlaceRoot(*canvas);
    const SceneObject* parent = object.Parent();
    if (!parent) return Placement{};
    return PlaceChild(PlacementOf(*parent), object, object.GetComponent<RectTransform>());
}

engine::Rect RectTransform::Placement::CanvasRect() const {
    const Vec2 a = origin - scale * size * pivot;
    const Vec2 b = a + scale * size;
    // A negative scale or size swaps the corners, so they are sorted again here.
    return engine::Rect::MinMax(glm::min(a, b), glm::max(a, b));
}

// Local space: relative to the pivot and without any scale.
engine::Rect RectTransform::Rect() const {
    const Placement f = PlacementOf(Owner());
    return {-f.pivot.x * f.size.x, -f.pivot.y * f.size.y, f.size.x, f.size.y};
}

engine::Rect RectTransform::CanvasRect() const { return PlacementOf(Owner()).CanvasRect(); }

engine::Rect RectTransform::ScreenRect() const {
    engine::Rect r = CanvasRect();
    Canvas* canvas = RootCanvas();
    const float s = canvas ? canvas->ScaleFactor() : 1.0f;
    return {r.x * s, r.y * s, r.width * s, r.height * s};
}

// Keeps climbing after a match, so the topmost canvas wins over nested ones.
Canvas* RectTransform::RootCanvas() const {
    Canvas* found = nullptr;
    for (const SceneObject* o = &Owner(); o; o = o->Parent())
        if (auto* c = o->GetComponent<Canvas>()) found = c;
    return found;
}

void RectTransform::Fields(FieldVisitor& f) {
    f("anchorMin", anchorMin);
    f("anchorMax", anchorMax);
    f("anchoredPosition", anchoredPosition);
    f("sizeDelta", sizeDelta);
    f("pivot", pivot);
}

} // namespace engine

/*
 * Flattens the active root canvases into one list of coloured quads. Build sorts the roots, then
 * AddTree walks each one depth first, handing placement, accumulated alpha and canvas scale down
 * to the children. An image gives at most one quad, while AddText gives one for each visible
 * glyph, repeated for outline or shadow copies. Text quads hold texture coordinates from the
 * shared glyph atlas, so they are valid only for the atlas layout they were made under.
 */
#include "engine/ui/UiDrawList.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include <typeinfo>

namespace engine {
namespace {

// The label is laid out at its own (unscaled) size and then scaled about its pivot with the
// element, so a label that is scaled (a pulse, an entrance) grows its glyphs too.
void AddText(const Text& text, const RectTransform::Placement& place, float alpha, const Canvas& root, float scale,
             GlyphAtlas& atlas, std::vector<UiQuad>& out) {
    const Font* font = text.LoadedFont();
    if (!font) return;
    // Tested before the atlas is used, so a fully transparent label adds no glyphs to it.
    const Color color = text.DrawColor(alpha);
    if (color.a <= 0) return;
    // Glyphs come from the atlas at the label's own pixel size (a pulsing label adds no sizes to
    // the atlas); their quads are scaled with the element.
    const Vec2 elementScale = place.scale;
    if (elementScale.x == 0 || elementScale.y == 0) return;
    const float px = static_cast<float>(text.fontSize) * scale;
    std::vector<Vec2> offsets;
    Color effect = text.effectColor;
    // The effect fades with the label: an effect alpha of 0.5 on a label at 0.5 gives 0.25.
    effect.a *= color.a;
    const Vec2 d = text.effectDistance * scale * elementScale;
    if (text.effect == Text::Effect::Outline) offsets = {{d.x, d.y}, {-d.x, d.y}, {d.x, -d.y}, {-d.x, -d.y}};
    else if (text.effect == Text::Effect::Shadow) offsets = {d};
    // place.origin is the pivot point, so the lower left corner lies size times pivot before it:
    // origin 100, width 40 and pivot 0.5 give 80.
    const Vec2 unscaledMin = place.origin - place.size * place.pivot;
    const auto glyphs = text.Layout(Rect{unscaledMin.x, unscaledMin.y, place.size.x, place.size.y});
    auto emit = [&](Vec2 offset, const Color& c) {
        for (const auto& g : glyphs) {
            const GlyphAtlas::Glyph& a = atlas.Get(*font, g.codepoint, px);
            // Glyphs without pixels, such as a space, need no quad. Positions come from the
            // layout, so skipping one does not move the next.
            if (a.width == 0 || a.height == 0) continue;
            UiQuad q;
            // Scales about the pivot: with origin 100 and element scale 2, a baseline start at 80
            // moves to 60. The canvas scale follows, and the offset is added last because it
            // already includes both scales.
            const Vec2 baseline = place.origin + (g.baseline - place.origin) * elementScale;
            const Vec2 pen = baseline * scale + offset;
            // top is measured up from the baseline, so a top of 10 and a height of 14 put the
            // lower edge 4 below it.
            const Vec2 corner = Vec2(static_cast<float>(a.left), static_cast<float>(a.top - a.height)) * elementScale;
            const Vec2 extent = Vec2(static_cast<float>(a.width), static_cast<float>(a.height)) * elementScale;
            // A negative element scale swaps the corners; min and max restore a rectangle of
            // positive size.
            q.rect = Rect::MinMax(glm::min(pen + corner, pen + corner + extent),
                                  glm::max(pen + corner, pen + corner + extent));
            q.uv = a.uv;
            q.color = c;
            q.texture = UiQuad::Texture::Glyphs;
            q.overlay = root.renderMode == Canvas::RenderMode::ScreenSpaceOverlay;
            q.sortingOrder = root.sortingOrder;
            out.push_back(q);
        }
    };
    // The copies come before the label itself in the list, so the label's own glyphs follow their
    // effect.
    for (Vec2 o : offsets) emit(o, effect);
    emit({0, 0}, color);
}

void AddTree(const SceneObject& o, const RectTransform::Placement& place, float alpha, const Canvas& root, float scale,
             GlyphAtlas& atlas, std::vector<UiQuad>& out) {
    if (!o.ActiveInHierarchy()) return;
    bool hasRect = false;
    // A first pass settles the rectangle and alpha before any quad is made, because a CanvasGroup
    // may come after the Image it fades. The typeid tests match the exact class, so a derived
    // class is not picked up here.
    for (auto& comp : o.Components()) {
        if (comp->IsDestroyed()) continue;
        const Component* p = comp.get();
        if (typeid(*p) == typeid(RectTransform)) hasRect = true;
        else if (typeid(*p) == typeid(Canvas) && !p->IsEnabled()) return;
        else if (typeid(*p) == typeid(CanvasGroup) && p->IsEnabled())
            alpha *= static_cast<const CanvasGroup*>(p)->alpha;
    }
    // Alpha is multiplied on the way down, so nothing below a zero can become visible again.
    if (alpha <= 0) return;
    const Rect canvasRect = hasRect ? place.CanvasRect() : Rect{};
    const Rect full{canvasRect.x * scale, canvasRect.y * scale, canvasRect.width * scale, canvasRect.height * scale};
    for (auto& comp : o.Components()) {
        if (comp->IsDestroyed() || !comp->IsActiveAndEnabled()) continue;
        if (typeid(*comp) == typeid(Image)) {
            const auto* image = static_cast<const Image*>(comp.get());
            const Color color = image->DrawColor(alpha);
            if (color.a <= 0) continue;
            UiQuad q;
            q.rect = image->FilledRect(full);
            // A partly filled image shows the matching part of its sprite instead of squeezing it:
            // a fill covering the left 100 of 200 gets a uv width of 0.5. The check avoids
            // dividing by zero.
            if (full.width > 0 && full.height > 0)
                q.uv = {(q.rect.x - full.x) / full.width, (q.rect.y - full.y) / full.height, q.rect.width / full.width,
                        q.rect.height / full.height};
            q.color = color;
            q.texture = image->sprite.empty() ? UiQuad::Texture::None : UiQuad::Texture::Sprite;
            q.sprite = image->sprite;
            q.overlay = root.renderMode == Canvas::RenderMode::ScreenSpaceOverlay;
            q.sortingOrder = root.sortingOrder;
            if (q.rect.width > 0 && q.rect.height > 0) out.push_back(q);
        } else if (typeid(*comp) == typeid(Text)) {
            if (hasRect) AddText(*static_cast<const Text*>(comp.get()), place, alpha, root, scale, atlas, out);
        }
    }
    for (auto* child : o.Children())
        AddTree(*child, RectTransform::PlaceChild(place, *child, child->GetComponent<RectTransform>()), alpha, root,
                scale, atlas, out);
}

} // namespace

std::vector<UiQuad> UiDrawList::Build(const std::vector<Ref<Canvas>>& canvases, GlyphAtlas& atlas) {
    std::vector<Canvas*> roots;
    // Nested canvases are left out because AddTree reaches them through their root; listing them
    // here would draw them twice.
    for (const Ref<Canvas>& ref : canvases)
        if (Canvas* c = ref.Get(); c && !c->IsDestroyed() && c->IsRootCanvas() && c->IsActiveAndEnabled())
            roots.push_back(c);
    // Stable, so canvases with equal sortingOrder keep the order in which they were passed in.
    std::stable_sort(roots.begin(), roots.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<UiQuad> out;
    // The atlas may grow (or start over) while glyphs are added: the quads made before that hold
    // stale texture coordinates, so the list is made again (a few times at most: the atlas only grows).
    for (int attempt = 0; attempt < 4; ++attempt) {
        const uint64_t layout = atlas.Layout();
        out.clear();
        for (Canvas* c : roots) {
            // Groups above the canvas object fade it too.
            const float alpha = c->Owner().Parent() ? CanvasGroup::AlphaOf(*c->Owner().Parent()) : 1.0f;
            AddTree(c->Owner(), RectTransform::PlaceRoot(*c), alpha, *c, c->ScaleFactor(), atlas, out);
        }
        // An unchanged layout value means that all the texture coordinates in the list belong to
        // the same atlas arrangement.
        if (atlas.Layout() == layout) break;
    }
    return out;
}

} // namespace engine

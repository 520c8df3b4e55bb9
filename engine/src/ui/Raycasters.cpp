/*
 * Finds what lies under a pointer, among UI graphics or colliders, and appends one result per hit
 * to the caller's list without clearing it. The UI side walks the canvas's object tree and tests
 * the graphics itself; the physics side gets its ray and its hits from two callbacks held by the
 * UiSystem, and finds nothing unless both are set. Each side adds its own hits front to back.
 */
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/PhysicsRaycaster.h"

#include "engine/core/Engine.h"
#include "engine/io/FieldVisitor.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace engine {


namespace {
// Depth-first in draw order: a parent before its children, earlier siblings first.
void CollectGraphics(const SceneObject& o, int32_t& depth, std::vector<std::pair<Graphic*, int32_t>>& out) {
    // Each of these three returns drops the whole subtree, not just this object.
    if (!o.ActiveInHierarchy()) return;
    if (auto* c = o.GetComponent<Canvas>(); c && !c->IsEnabled()) return;
    if (!CanvasGroup::BlocksRaycasts(o)) return;
    // Only collected graphics use up a number, so depths run 0, 1, 2 without gaps.
    for (auto* g : o.GetComponents<Graphic>())
        if (g->IsActiveAndEnabled()) out.emplace_back(g, depth++);
    for (auto* child : o.Children()) CollectGraphics(*child, depth, out);
}
} // namespace

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& out) {
    auto* canvas = GetComponent<Canvas>();
    if (!canvas || !canvas->IsShown()) return;
    std::vector<std::pair<Graphic*, int32_t>> graphics;
    int32_t depth = 0;
    CollectGraphics(Owner(), depth, graphics);
    // Walked backwards so that what is drawn last is reported first: of panel 0, button 1 and
    // label 2, the label leads, still with depth 2.
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        Graphic* g = it->first;
        if (!g->raycastTarget || !g->Raycast(eventData.position)) continue;
        RaycastResult r;
        r.gameObject = Ref<SceneObject>(&g->Owner());
        r.module = Ref<Raycaster>(this);
        r.isUi = true;
        r.sortingOrder = canvas->EffectiveSortingOrder();
        r.depth = it->second;
        r.screenPosition = eventData.position;
        out.push_back(r);
    }
}

void PhysicsRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& out) {
    auto* ui = Engine::Current().GetSystem<UiSystem>();
    if (!ui || !ui->PointerRayProvider() || !ui->ColliderCaster()) return;
    auto ray = ui->PointerRayProvider()(Owner(), eventData.position, Input::ScreenSize());
    if (!ray) return;
    auto hits = ui->ColliderCaster()(*ray, eventMask);
    // A stable sort keeps hits at equal distance in the caster's order.
    std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.distance < b.distance; });
    for (const auto& h : hits) {
        if (!h.object || h.distance > ray->maxDistance || h.distance < 0) continue;
        // Applies the mask whatever the caster did with it: an object on layer 5 passes a mask of
        // 32, as 32 >> 5 is 1.
        if (!((eventMask >> h.object->Layer()) & 1u)) continue;
        RaycastResult r;
        r.gameObject = Ref<SceneObject>(h.object);
        r.module = Ref<Raycaster>(this);
        r.distance = h.distance;
        r.worldPosition = h.point;
        r.screenPosition = eventData.position;
        out.push_back(r);
    }
}

void PhysicsRaycaster::Fields(FieldVisitor& f) { f("eventMask", eventMask); }

} // namespace engine

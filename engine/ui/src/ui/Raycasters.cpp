/*
 * Finds what lies under a pointer, for UI graphics and for scene colliders, and appends it to the
 * caller's result list. The graphic side flattens a canvas's object tree into candidates in draw
 * order, then tests them from the last drawn to the first. The physics side asks UiSystem for two
 * hooks, one that turns the pointer into a ray and one that casts it, and filters the hits by
 * distance and layer. Without those hooks it finds nothing. Raycasters also tell UiSystem when
 * they come and go.
 */
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/PhysicsRaycaster.h"

#include "engine/core/Engine.h"
#include "engine/io/FieldVisitor.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include "engine/ui/UiSystem.h"
#include <typeinfo>

namespace engine {

void Raycaster::Created() { UiSystem::TellReceiversChanged(); }
void Raycaster::Destroyed() { UiSystem::TellReceiversChanged(); }

namespace {
// Depth-first in draw order: a parent before its children, earlier siblings first.
struct Candidate {
    Graphic* graphic;
    int32_t depth;
    Rect screen;
};

// Depth-first in draw order: a parent before its children, earlier siblings first. A disabled
// canvas or a group with blocksRaycasts off takes its subtree out.
// The engine's own graphics are told by their exact type, which is much cheaper than a
// dynamic_cast; other Graphic subclasses still work through the cast.
Graphic* AsGraphic(Component* c) {
    const std::type_info& t = typeid(*c);
    if (t == typeid(Image)) return static_cast<Image*>(c);
    if (t == typeid(Text)) return static_cast<Text*>(c);
    // These common types are known not to be graphics, so they leave before the cast.
    if (t == typeid(RectTransform) || t == typeid(Canvas) || t == typeid(CanvasGroup) || t == typeid(GraphicRaycaster))
        return nullptr;
    return dynamic_cast<Graphic*>(c);
}

// o is placed inside `parent` (its own RectTransform is found here, in the same pass as the rest).
void CollectGraphics(const SceneObject& o, const RectTransform::Placement& parent, bool isRoot, float scale,
                     int32_t& depth, std::vector<Candidate>& out) {
    if (!o.ActiveInHierarchy()) return;
    const RectTransform* rect = nullptr;
    // Held back until every component has been looked at: a disabled canvas or a blocking group
    // may come after a graphic in the list, and the return must then drop that graphic too. At
    // most four active graphics per object are taken.
    Graphic* graphics[4];
    int count = 0;
    for (auto& c : o.Components()) {
        if (c->IsDestroyed()) continue;
        Component* p = c.get();
        const std::type_info& t = typeid(*p);
        if (t == typeid(RectTransform)) rect = static_cast<const RectTransform*>(p);
        else if (t == typeid(Canvas) && !p->IsEnabled()) return;
        else if (t == typeid(CanvasGroup) && p->IsEnabled() && !static_cast<CanvasGroup*>(p)->blocksRaycasts) return;
        else if (Graphic* g = AsGraphic(p); g && count < 4 && g->IsActiveAndEnabled()) graphics[count++] = g;
    }
    // The root comes with its own placement already worked out; a child's is derived from its
    // parent's, so no object walks back up the tree.
    const RectTransform::Placement place = isRoot ? parent : RectTransform::PlaceChild(parent, o, rect);
    Rect screen{};
    if (rect) {
        const Rect cr = place.CanvasRect();
        // From canvas units to screen pixels: at scale 2, x 10 and width 100 become 20 and 200. An
        // object without a RectTransform keeps the zero rect.
        screen = {cr.x * scale, cr.y * scale, cr.width * scale, cr.height * scale};
    }
    for (int i = 0; i < count; ++i) out.push_back({graphics[i], depth++, screen});
    // depth is shared by reference, so the numbering runs on through the whole subtree and a later
    // sibling gets higher numbers than anything below an earlier one.
    for (auto* child : o.Children()) CollectGraphics(*child, place, false, scale, depth, out);
}
} // namespace

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& out) {
    auto* canvas = GetComponent<Canvas>();
    if (!canvas || !canvas->IsShown()) return;
    // Groups above the canvas object gate it too.
    if (Owner().Parent() && !CanvasGroup::BlocksRaycasts(*Owner().Parent())) return;
    std::vector<Candidate> graphics;
    int32_t depth = 0;
    CollectGraphics(Owner(), RectTransform::PlacementOf(Owner()), true, canvas->ScaleFactor(), depth, graphics);
    // Backwards, so the topmost graphic comes first: of depths 0, 1 and 2 that are all hit, the
    // results are added as 2, 1, 0.
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        Graphic* g = it->graphic;
        if (!g->raycastTarget || !g->Raycast(eventData.position, it->screen)) continue;
        RaycastResult r;
        r.gameObject = Ref<SceneObject>(&g->Owner());
        r.module = Ref<Raycaster>(this);
        r.isUi = true;
        r.sortingOrder = canvas->EffectiveSortingOrder();
        r.depth = it->depth;
        r.screenPosition = eventData.position;
        out.push_back(r);
    }
}

void PhysicsRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& out) {
    auto* ui = Engine::Current().FindSystem<UiSystem>();
    if (!ui || !ui->PointerRayProvider() || !ui->ColliderCaster()) return;
    auto ray = ui->PointerRayProvider()(Owner(), eventData.position, Input::ScreenSize());
    if (!ray) return;
    auto hits = ui->ColliderCaster()(*ray, eventMask);
    // Nearest first, which RaycastFirst relies on when it takes the front; hits at equal distance
    // keep the caster's order.
    std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.distance < b.distance; });
    // Bit n of eventMask admits layer n: with mask 4, only layer 2 passes. The hit must also lie
    // between zero and the ray's reach.
    for (const auto& h : hits)
        if (h.object && h.distance <= ray->maxDistance && h.distance >= 0 && ((eventMask >> h.object->Layer()) & 1u))
            Add(eventData, h, out);
}

// Adds at most one result. With a nearest-hit hook a single cast is enough, and the hit must pass
// the same tests as in Raycast.
void PhysicsRaycaster::RaycastFirst(const PointerEventData& eventData, std::vector<RaycastResult>& out) {
    auto* ui = Engine::Current().FindSystem<UiSystem>();
    if (!ui || !ui->NearestColliderCaster()) {
        // Through all the hits: the first that counts.
        std::vector<RaycastResult> all;
        // Into a list of its own, as out may already hold results of other raycasters.
        Raycast(eventData, all);
        if (!all.empty()) out.push_back(all.front());
        return;
    }
    if (!ui->PointerRayProvider()) return;
    auto ray = ui->PointerRayProvider()(Owner(), eventData.position, Input::ScreenSize());
    if (!ray) return;
    const auto hit = ui->NearestColliderCaster()(*ray, eventMask);
    if (hit && hit->object && hit->distance <= ray->maxDistance && hit->distance >= 0 &&
        ((eventMask >> hit->object->Layer()) & 1u))
        Add(eventData, *hit, out);
}

// Fills in the fields of a scene hit; isUi, sortingOrder and depth keep their defaults.
void PhysicsRaycaster::Add(const PointerEventData& eventData, const PointerRayHit& h, std::vector<RaycastResult>& out) {
    RaycastResult r;
    r.gameObject = Ref<SceneObject>(h.object);
    r.module = Ref<Raycaster>(this);
    r.distance = h.distance;
    r.worldPosition = h.point;
    r.screenPosition = eventData.position;
    out.push_back(r);
}

void PhysicsRaycaster::Fields(FieldVisitor& f) { f("eventMask", eventMask); }

} // namespace engine

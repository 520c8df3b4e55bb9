#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/HookCall.h"
#include "engine/core/Time.h"
#include "engine/io/FieldVisitor.h"
#include "engine/platform/PlatformWindows.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Raycaster.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

constexpr double kDoubleClickSeconds = 0.3;

template <class H> bool HasHandler(const SceneObject& o) {
    for (auto& c : o.Components())
        if (!c->IsDestroyed() && c->IsActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
    return false;
}

// The object itself or its nearest parent with an enabled receiver of that kind.
template <class H> SceneObject* GetEventHandler(SceneObject* o) {
    for (; o; o = o->Parent())
        if (HasHandler<H>(*o)) return o;
    return nullptr;
}

// Calls every enabled receiver of that kind on the object; true when there was one. Receivers
// may destroy things: each is looked up again through a Ref before it is called.
template <class H, class F> bool Execute(const Ref<SceneObject>& target, F call) {
    // The receivers are gathered before the first call because a handler may add or remove
    // components, which would upset a loop over the object's own list. One that an earlier handler
    // disabled is skipped.
    SceneObject* o = target.Get();
    if (!o) return false;
    std::vector<Ref<Component>> receivers;
    for (auto& c : o->Components())
        if (!c->IsDestroyed() && c->IsActiveAndEnabled() && dynamic_cast<H*>(c.get())) receivers.emplace_back(c.get());
    for (auto& r : receivers)
        if (Component* c = r.Get(); c && c->IsActiveAndEnabled())
            CallHook(c, "a pointer handler", [&] { call(*dynamic_cast<H*>(c)); });
    return !receivers.empty();
}

// Only the nearest object with such a receiver gets the event; its parents do not. Returns that
// object, or null when there was none or when it was destroyed during the call.
template <class H, class F> SceneObject* ExecuteHierarchy(SceneObject* o, F call) {
    SceneObject* target = GetEventHandler<H>(o);
    if (!target) return nullptr;
    Ref<SceneObject> ref(target);
    Execute<H>(ref, call);
    return ref.Get();
}

bool Within(const SceneObject* o, const SceneObject& root) { return o && (o == &root || o->IsChildOf(root)); }

// Whether a ray caster is asked for hits: an active one, and while a modal platform window shows
// (modal), only the window's own.
bool Asked(const Raycaster* r, const SceneObject* modal) {
    return r && r->IsActiveAndEnabled() && (!modal || Within(&r->Owner(), *modal));
}

PointerEventData::InputButton ButtonOf(int32_t id) {
    if (id == -2) return PointerEventData::InputButton::Right;
    if (id == -3) return PointerEventData::InputButton::Middle;
    return PointerEventData::InputButton::Left;
}

} // namespace

EventSystem* EventSystem::Current() { return UiSystem::CurrentEventSystem(); }

float EventSystem::DragThresholdPixels(Vec2 screen) const {
    // Scales by the square root of the pixel count relative to 1080x1920, so orientation does not
    // matter. At 2160x3840 the factor is sqrt(4) = 2 and a threshold of 10 becomes 20 pixels. A
    // screen of zero size leaves the threshold unscaled.
    const float scale = std::sqrt(std::max(0.0f, screen.x * screen.y) / (1080.0f * 1920.0f));
    return static_cast<float>(pixelDragThreshold) * (scale > 0 ? scale : 1.0f);
}

void EventSystem::Process(const std::vector<RawPointerEvent>& events, Vec2 screen) {
    // The ray casters are looked up once for the frame's events; a receiver that adds or removes
    // one affects the next frame. Each is checked again before it is asked.
    raycasters_.clear();
    for (Raycaster* r : UiSystem::Raycasters()) raycasters_.emplace_back(r);
    // While this is set, RaycastAll uses the list gathered above instead of looking the ray
    // casters up again.
    processing_ = true;
    for (const auto& e : events) ProcessOne(e, screen);
    processing_ = false;
    raycasters_.clear();
}

void EventSystem::ProcessOne(const RawPointerEvent& e, Vec2 screen) {
    // A modal platform window takes every pointer event while it shows: presses held by anything
    // else end as the first event after it opened arrives, and the rays see only the window.
    if (SceneObject* modal = PlatformWindows::CurrentModalWindow(); modal != modal_.Get()) {
        modal_ = Ref<SceneObject>(modal);
        if (modal) CancelOutside(*modal);
        // What the rays see changed: every pointer is cast for again at its next event.
        for (auto& [id, pointer] : pointers_) pointer.cast = false;
    }
    const bool known = pointers_.count(e.pointerId) != 0;
    Pointer& p = pointers_[e.pointerId];
    PointerEventData& d = p.data;
    if (!known) {
        d.pointerId = e.pointerId;
        d.button = ButtonOf(e.pointerId);
        d.position = e.position;
    }
    d.delta = e.position - d.position;
    d.position = e.position;
    d.scrollDelta = {0, 0};
    d.used = false;
    // Hover belongs to the left-button pointer of the mouse and to touches.
    const bool hovers = e.pointerId >= -1;

    // Cast only when the pointer moved, went down or up, or the receivers changed (a ray caster
    // or canvas made or destroyed): a finger held still keeps what it is over.
    const uint64_t receivers = UiSystem::ReceiversGeneration();
    if (!p.cast || e.type == RawPointerEvent::Type::Down || e.type == RawPointerEvent::Type::Up ||
        e.position != p.castPosition || receivers != p.castReceivers) {
        Raycast(d);
        p.cast = true;
        p.castPosition = e.position;
        p.castReceivers = receivers;
    }
    SceneObject* over = d.pointerCurrentRaycast.gameObject.Get();
    switch (e.type) {
    case RawPointerEvent::Type::Down:
        if (p.pressed) Release(p); // a second down without an up: finish the first press
        if (hovers) UpdateHover(d, over);
        Press(p);
        break;
    case RawPointerEvent::Type::Move:
        if (hovers) UpdateHover(d, over);
        Move(p, screen);
        break;
    case RawPointerEvent::Type::Up:
        if (p.pressed) Release(p);
        if (d.IsTouch()) {
            UpdateHover(d, nullptr);
            pointers_.erase(e.pointerId);
        }
        break;
    case RawPointerEvent::Type::Scroll:
        if (hovers) UpdateHover(d, over);
        d.scrollDelta = e.scroll;
        ExecuteHierarchy<IScrollHandler>(over, [&](IScrollHandler& h) { h.OnScroll(d); });
        break;
    }
}

void EventSystem::Press(Pointer& p) {
    PointerEventData& d = p.data;
    p.pressed = true;
    d.eligibleForClick = true;
    d.dragging = false;
    // Reset for each press before OnInitializePotentialDrag runs below, so a receiver can clear it
    // there to start its drag without the threshold.
    d.useDragThreshold = true;
    d.delta = {0, 0};
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    SceneObject* hit = d.pointerCurrentRaycast.gameObject.Get();

    // A press elsewhere takes the keyboard focus away from a field being edited.
    if (SceneObject* sel = selected_.Get(); sel && (!hit || (hit != sel && !hit->IsChildOf(*sel))))
        SetSelectedGameObject(nullptr);

    SceneObject* pressed =
        ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // An object that handles clicks but not downs must still be remembered here, or Release would
    // have nothing to compare its click receiver with.
    if (!pressed) pressed = GetEventHandler<IPointerClickHandler>(hit);
    const double now = Time::UnscaledTimeSinceStart();
    if (pressed && pressed == d.pointerPress.Get() && now - d.clickTime < kDoubleClickSeconds) ++d.clickCount;
    else d.clickCount = 1;
    d.clickTime = now;
    d.pointerPress = Ref<SceneObject>(pressed);
    d.rawPointerPress = Ref<SceneObject>(hit);
    // The drag receiver is fixed at the press, so the drag keeps going to it wherever the pointer
    // moves.
    d.pointerDrag = Ref<SceneObject>(GetEventHandler<IDragHandler>(hit));
    Execute<IInitializePotentialDragHandler>(
        d.pointerDrag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::Move(Pointer& p, Vec2 screen) {
    PointerEventData& d = p.data;
    // Without a drag receiver a press never becomes a drag, so moving about leaves the click
    // possible.
    if (!p.pressed || !d.pointerDrag) return;
    if (!d.dragging) {
        const float moved = glm::length(d.position - d.pressPosition);
        // The distance is measured from the press position and not added up, so small jitter
        // around one spot does not start a drag.
        if (d.useDragThreshold && moved < DragThresholdPixels(screen)) return;
        d.dragging = true;
        // From here on this press can no longer end in a click, even when it is released over the
        // pressed object.
        d.eligibleForClick = false;
        Execute<IBeginDragHandler>(d.pointerDrag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        // The pressed object, when it is not the one dragged, is released as the drag takes over.
        if (d.pointerPress && d.pointerPress != d.pointerDrag) {
            Execute<IPointerUpHandler>(d.pointerPress, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            // Cleared so that Release does not send a second up.
            d.pointerPress.Reset();
            d.rawPointerPress.Reset();
        }
    }
    Execute<IDragHandler>(d.pointerDrag, [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::Release(Pointer& p) {
    PointerEventData& d = p.data;
    SceneObject* over = d.pointerCurrentRaycast.gameObject.Get();
    Execute<IPointerUpHandler>(d.pointerPress, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    SceneObject* clickHandler = GetEventHandler<IPointerClickHandler>(over);
    if (d.pointerPress && d.pointerPress.Get() == clickHandler && d.eligibleForClick) {
        Execute<IPointerClickHandler>(d.pointerPress, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    } else if (d.pointerDrag && d.dragging) {
        ExecuteHierarchy<IDropHandler>(over, [&](IDropHandler& h) { h.OnDrop(d); });
    }
    EndPress(p);
}

void EventSystem::EndPress(Pointer& p) {
    PointerEventData& d = p.data;
    if (d.pointerDrag && d.dragging)
        Execute<IEndDragHandler>(d.pointerDrag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    d.eligibleForClick = false;
    d.dragging = false;
    d.pointerPress.Reset();
    d.rawPointerPress.Reset();
    d.pointerDrag.Reset();
    p.pressed = false;
}

void EventSystem::CancelOutside(const SceneObject& window) {
    for (auto& [id, p] : pointers_) {
        PointerEventData& d = p.data;
        if (p.pressed && !Within(d.pointerPress.Get(), window) && !Within(d.pointerDrag.Get(), window)) {
            // Released where it is, as a finger lifted off the game would be: no click, no drop.
            Execute<IPointerUpHandler>(d.pointerPress, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            EndPress(p);
        }
        if (!Within(d.pointerEnter.Get(), window)) UpdateHover(d, nullptr);
    }
}

void EventSystem::UpdateHover(PointerEventData& d, SceneObject* over) {
    SceneObject* old = d.pointerEnter.Get();
    if (old == over) return;
    // The nearest object both chains share keeps the pointer: it gets neither exit nor enter.
    SceneObject* common = nullptr;
    // Climbs from the old object until one of its parents is also in the new object's chain.
    // Moving from child B to its sibling C under A stops at A: B gets the exit, C the enter and A
    // neither.
    for (SceneObject* a = old; a && !common; a = a->Parent())
        for (SceneObject* b = over; b; b = b->Parent())
            if (a == b) {
                common = a;
                break;
            }
    // Both chains are collected before any handler runs, because a handler may change the
    // hierarchy. Each list goes from the innermost object outwards.
    std::vector<Ref<SceneObject>> exits, enters;
    for (SceneObject* a = old; a && a != common; a = a->Parent()) exits.emplace_back(a);
    for (SceneObject* b = over; b && b != common; b = b->Parent()) enters.emplace_back(b);
    // Set before the calls, so handlers already see the new object in the record.
    d.pointerEnter = Ref<SceneObject>(over);
    for (auto& o : exits) Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
    for (auto& o : enters) Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
}

void EventSystem::Raycast(PointerEventData& d) {
    // Only the first hit is the object under the pointer: each caster gives its first.
    const SceneObject* modal = PlatformWindows::CurrentModalWindow();
    std::vector<RaycastResult>& hits = firstHits_;
    hits.clear();
    for (auto& ref : raycasters_)
        if (Raycaster* r = ref.Get(); Asked(r, modal)) r->RaycastFirst(d, hits);
    Rank(hits);
    d.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
}

void EventSystem::Rank(std::vector<RaycastResult>& hits) {
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.isUi != b.isUi) return a.isUi;
        if (a.isUi) {
            if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
            return a.depth > b.depth;
        }
        return a.distance < b.distance;
    });
}

std::vector<RaycastResult> EventSystem::RaycastAll(const PointerEventData& d) const {
    std::vector<RaycastResult> hits;
    std::vector<Ref<Raycaster>> casters = raycasters_;
    if (!processing_)
        for (Raycaster* r : UiSystem::Raycasters()) casters.emplace_back(r);
    const SceneObject* modal = PlatformWindows::CurrentModalWindow();
    for (auto& ref : casters)
        if (Raycaster* r = ref.Get(); Asked(r, modal)) r->Raycast(d, hits);
    Rank(hits);
    std::vector<RaycastResult> unique;
    for (auto& h : hits) {
        const bool seen = std::any_of(unique.begin(), unique.end(),
                                      [&](const RaycastResult& u) { return u.gameObject == h.gameObject; });
        if (!seen) unique.push_back(h);
    }
    return unique;
}

// Null for a pointer that has sent no event yet and for a touch that has been lifted.
const PointerEventData* EventSystem::PointerData(int32_t id) const {
    auto it = pointers_.find(id);
    return it == pointers_.end() ? nullptr : &it->second.data;
}

// Uses the hit of the pointer's last processed event and casts no new ray.
bool EventSystem::IsPointerOverUi(int32_t id) const {
    const PointerEventData* d = PointerData(id);
    return d && d->pointerCurrentRaycast.IsValid() && d->pointerCurrentRaycast.isUi;
}

void EventSystem::SetSelectedGameObject(SceneObject* object) {
    SceneObject* old = selected_.Get();
    if (old == object) return;
    // Changed before the field is deactivated, so code that runs during the deactivation sees the
    // new selection.
    selected_ = Ref<SceneObject>(object);
    if (old)
        if (auto* field = old->GetComponent<InputField>(); field && field->IsFocused()) field->DeactivateInputField();
}

void EventSystem::Created() { UiSystem::TellReceiversChanged(); }
void EventSystem::Destroyed() { UiSystem::TellReceiversChanged(); }
// Forgets every pointer, so no press, drag or hover carries over to the next event.
void EventSystem::Disabled() { pointers_.clear(); }

void EventSystem::Fields(FieldVisitor& f) { f("pixelDragThreshold", pixelDragThreshold); }

} // namespace engine

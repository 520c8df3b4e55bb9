/*
 * Turns the engine's pointer callbacks into one typed dispatch. The event system calls the
 * receiver for the event, which hands the record to Execute with the matching
 * PointerEventTriggerType, and Execute runs the entries whose eventID is that type. The entry list
 * is the only state the receivers share, so what a pointer event does depends on the entries
 * registered at that moment.
 */
#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "Tarn/InputSystem/PointerEventRecord.h"
#include "Tarn/InputSystem/PointerEventTriggerType.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerHandlers.h"

namespace Tarn::InputSystem {

using PointerTriggerEvent = engine::Event<const PointerEventRecord&>;

// On the input surface: receives every pointer event the engine delivers to the surface and runs
// the entries registered for that event's type, in list order.
class PointerEventTrigger final : public engine::Component,
                                  public engine::IPointerEnterHandler,
                                  public engine::IPointerExitHandler,
                                  public engine::IPointerDownHandler,
                                  public engine::IPointerUpHandler,
                                  public engine::IPointerClickHandler,
                                  public engine::IInitializePotentialDragHandler,
                                  public engine::IBeginDragHandler,
                                  public engine::IDragHandler,
                                  public engine::IEndDragHandler,
                                  public engine::IDropHandler,
                                  public engine::IScrollHandler {
public:
    static constexpr std::string_view RegisteredName = "PointerEventTrigger";
    // One registration: a type and the callbacks to raise for it. Several entries may carry the
    // same type, and an entry whose eventID is left alone answers clicks.
    struct Entry {
        PointerEventTriggerType eventID = PointerEventTriggerType::PointerClick;
        PointerTriggerEvent callback;
    };
    using EntryList = std::vector<std::shared_ptr<Entry>>;

    // Hands out the live list, not a copy: adding or removing through the reference changes what
    // later events run. The entries are held by shared pointer, so a copied list still refers to
    // the same entries and callbacks.
    EntryList& triggers() { return m_Delegates; }
    void SetTriggers(EntryList list) { m_Delegates = std::move(list); }
    // A second name for the same list. Both pairs of accessors end in m_Delegates, so they cannot
    // drift apart.
    EntryList& delegates() { return triggers(); }
    void SetDelegates(EntryList list) { SetTriggers(std::move(list)); }

    // Runs the entries of the type that were in the list when the dispatch began.
    void Execute(PointerEventTriggerType id, const PointerEventRecord& record);

    // The receivers the pointer event system calls, each for its own type.
    void OnPointerEnter(PointerEventRecord& r) override { Execute(PointerEventTriggerType::PointerEnter, r); }
    // The handler interfaces pass a mutable record, but Execute takes it as const, so callbacks
    // get a read-only view of it.
    void OnPointerExit(PointerEventRecord& r) override { Execute(PointerEventTriggerType::PointerExit, r); }
    void OnPointerDown(PointerEventRecord& r) override { Execute(PointerEventTriggerType::PointerDown, r); }
    void OnPointerUp(PointerEventRecord& r) override { Execute(PointerEventTriggerType::PointerUp, r); }
    void OnPointerClick(PointerEventRecord& r) override { Execute(PointerEventTriggerType::PointerClick, r); }
    void OnInitializePotentialDrag(PointerEventRecord& r) override {
        Execute(PointerEventTriggerType::InitializePotentialDrag, r);
    }
    void OnBeginDrag(PointerEventRecord& r) override { Execute(PointerEventTriggerType::BeginDrag, r); }
    void OnDrag(PointerEventRecord& r) override { Execute(PointerEventTriggerType::Drag, r); }
    void OnEndDrag(PointerEventRecord& r) override { Execute(PointerEventTriggerType::EndDrag, r); }
    void OnDrop(PointerEventRecord& r) override { Execute(PointerEventTriggerType::Drop, r); }
    void OnScroll(PointerEventRecord& r) override { Execute(PointerEventTriggerType::Scroll, r); }

private:
    EntryList m_Delegates;
};

} // namespace Tarn::InputSystem

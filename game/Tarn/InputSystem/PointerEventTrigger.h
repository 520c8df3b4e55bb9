#pragma once
#include <memory>
#include <vector>

#include "Tarn/InputSystem/PointerEventRecord.h"
#include "Tarn/InputSystem/PointerEventTriggerType.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Tarn::InputSystem {

using PointerTriggerEvent = engine::Event<const PointerEventRecord&>;

// On the input surface: receives every pointer event the engine delivers to the surface and runs
// the entries registered for that event's type, in list order.
class PointerEventTrigger final : public engine::Component {
public:
    struct Entry {
        PointerEventTriggerType eventID = PointerEventTriggerType::PointerClick;
        PointerTriggerEvent callback;
    };
    using EntryList = std::vector<std::shared_ptr<Entry>>;

    EntryList& triggers() { return m_Delegates; }
    void SetTriggers(EntryList list) { m_Delegates = std::move(list); }
    EntryList& delegates() { return triggers(); }
    void SetDelegates(EntryList list) { SetTriggers(std::move(list)); }

    // Runs the entries of the type that were in the list when the dispatch began.
    void Execute(PointerEventTriggerType id, const PointerEventRecord& record);

    // The receivers the pointer event system calls, each for its own type.
    void OnPointerEnter(const PointerEventRecord& r) { Execute(PointerEventTriggerType::PointerEnter, r); }
    void OnPointerExit(const PointerEventRecord& r) { Execute(PointerEventTriggerType::PointerExit, r); }
    void OnPointerDown(const PointerEventRecord& r) { Execute(PointerEventTriggerType::PointerDown, r); }
    void OnPointerUp(const PointerEventRecord& r) { Execute(PointerEventTriggerType::PointerUp, r); }
    void OnPointerClick(const PointerEventRecord& r) { Execute(PointerEventTriggerType::PointerClick, r); }
    void OnInitializePotentialDrag(const PointerEventRecord& r) {
        Execute(PointerEventTriggerType::InitializePotentialDrag, r);
    }
    void OnBeginDrag(const PointerEventRecord& r) { Execute(PointerEventTriggerType::BeginDrag, r); }
    void OnDrag(const PointerEventRecord& r) { Execute(PointerEventTriggerType::Drag, r); }
    void OnEndDrag(const PointerEventRecord& r) { Execute(PointerEventTriggerType::EndDrag, r); }
    void OnDrop(const PointerEventRecord& r) { Execute(PointerEventTriggerType::Drop, r); }
    void OnScroll(const PointerEventRecord& r) { Execute(PointerEventTriggerType::Scroll, r); }

private:
    EntryList m_Delegates;
};

} // namespace Tarn::InputSystem

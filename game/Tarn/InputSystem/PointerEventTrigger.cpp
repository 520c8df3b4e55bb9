/*
 * Dispatches by index, so handlers may edit the list meanwhile.
 */
#include "Tarn/InputSystem/PointerEventTrigger.h"

namespace Tarn::InputSystem {

void PointerEventTrigger::Execute(PointerEventTriggerType id, const PointerEventRecord& record) {
    const size_t count = m_Delegates.size();
    // The count leaves out entries that handlers append; the live size stops the loop if they
    // shorten the list.
    for (size_t i = 0; i < count && i < m_Delegates.size(); ++i) {
        std::shared_ptr<Entry> entry = m_Delegates[i]; // kept alive while its handlers run
        if (entry && entry->eventID == id) entry->callback.Raise(record);
    }
}

} // namespace Tarn::InputSystem

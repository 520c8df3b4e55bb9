#pragma once
#include <map>
#include <memory>
#include <string_view>

#include "Common/SceneSingleton.h"
#include "Tarn/InputSystem/PointerEventTrigger.h"
#include "engine/io/FieldVisitor.h"

namespace Tarn::InputSystem {

// Routes the pointer events of the input surface to subscribers by type. When created it drops
// the trigger's editor entries and builds one route per type (0..7, 12..14); a rejected second
// manager builds nothing and leaves the live routes alone.
class InputManager final : public SceneSingleton<InputManager> {
public:
    static constexpr std::string_view RegisteredName = "InputManager";
    struct Entry {
        PointerTriggerEvent callback;
        void Dispatch(const PointerEventRecord& record) {
            if (callback.HasListeners()) callback.Raise(record);
        }
    };

    engine::Ref<PointerEventTrigger> eventTrigger;

    // The route of a type; every type has one once the manager is created.
    Entry& operator[](PointerEventTriggerType type) { return *inputTriggers.at(type); }
    Entry& Item(PointerEventTriggerType type) { return (*this)[type]; }
    size_t RouteCount() const { return inputTriggers.size(); }

    void Created() override;
    void Fields(engine::FieldVisitor& f) override { f("eventTrigger", eventTrigger); }
    void Validate(engine::ValidationContext& context) override;

private:
    std::map<PointerEventTriggerType, std::unique_ptr<Entry>> inputTriggers;
};

} // namespace Tarn::InputSystem

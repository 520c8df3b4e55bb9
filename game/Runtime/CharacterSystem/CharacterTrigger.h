#pragma once
#include <string_view>

#include "Runtime/CutableSystem/ICutable.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/io/FieldVisitor.h"
#include "engine/physics/Collider.h"

namespace Bladeway::Runtime::CharacterSystem {

// A cut volume of the runner: a trigger collider on the runner's model that reports every
// cuttable object entering it. The cuttable is looked for on the entering collider's own object
// only (not its parents or children); bodies without one are ignored.
class CharacterTrigger final : public engine::Component {
public:
    static constexpr std::string_view RegisteredName = "CharacterTrigger";
    engine::Event<CutableSystem::ICutable&> onCut;
    // The volume's collider; taken from this object when the scene leaves it empty.
    engine::Ref<engine::Collider> collider;

    // The collider field, or the object's own collider while the field is still empty.
    engine::Collider* Collider() const;

    void Created() override;
    void TriggerEntered(engine::Collider& other) override;
    void Fields(engine::FieldVisitor& f) override { f("collider", collider); }
    void Validate(engine::ValidationContext& context) override;
};

} // namespace Bladeway::Runtime::CharacterSystem

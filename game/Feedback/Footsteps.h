#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Bladeway::Runtime::CharacterSystem {
class Character;
}

namespace Feedback {

// The runner's footsteps: the run clip's foot events (FootR, FootL, called on the animator's
// object) play a quiet step while the runner runs, so a run is never silent between its cuts.
// Standing on the start or at the finish it makes no sound.
class Footsteps final : public engine::Component {
public:
    static constexpr std::string_view RegisteredName = "Footsteps";
    engine::Ref<Bladeway::Runtime::CharacterSystem::Character> character;

    void FootR() { Step(); }
    void FootL() { Step(); }
    // Steps played so far (for tests).
    int Steps() const { return steps_; }

    void Methods(engine::MethodList& methods) override;
    void Fields(engine::FieldVisitor& f) override;
    void Validate(engine::ValidationContext& context) override;

private:
    void Step();
    int steps_ = 0;
};

} // namespace Feedback

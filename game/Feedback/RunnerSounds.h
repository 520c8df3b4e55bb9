#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Bladeway::Runtime::CharacterSystem {
class Character;
class CharacterAnimatorController;
} // namespace Bladeway::Runtime::CharacterSystem
namespace Bladeway::Runtime::CutableSystem {
class ICutable;
}

namespace Feedback {

// The runner's own sounds: the swish of each side attack (a contact of one of the animation
// driver's side volumes) and the call of fury when it begins (the runner's onFuryStarted). On the
// runner's object, so it hears a contact before the driver, which cuts: the swish comes first.
// The cut's own sound is the cuttable's (CutFeedback); the steps are Footsteps'.
class RunnerSounds final : public engine::Component {
public:
    static constexpr std::string_view RegisteredName = "RunnerSounds";
    engine::Ref<Bladeway::Runtime::CharacterSystem::Character> character;
    engine::Ref<Bladeway::Runtime::CharacterSystem::CharacterAnimatorController> animatorController;

    void SideContactHandler(Bladeway::Runtime::CutableSystem::ICutable& cutable);
    void FuryStartedHandler(Bladeway::Runtime::CharacterSystem::Character& character);

    void Created() override;
    void Destroyed() override;
    void Fields(engine::FieldVisitor& f) override;
    void Validate(engine::ValidationContext& context) override;

private:
    void Follow(bool follow);
};

} // namespace Feedback

#pragma once
#include "Runtime/CharacterSystem/Character.h"
#include "engine/core/Component.h"
#include "engine/io/FieldVisitor.h"

namespace Bladeway::Runtime::CharacterSystem {

// Ends a level's run when its runner reaches the finish, through the in-run window's win action.
// Sits on the level's root in each level scene while the level has no boss run of its own.
class CharacterFinishResult final : public engine::Component {
public:
    engine::Ref<Character> character;

    void Started() override;
    void Destroyed() override;
    void Fields(engine::FieldVisitor& f) override { f("character", character); }
    void Validate(engine::ValidationContext& context) override;

private:
    void FinishReachedHandler(Character& runner);
};

} // namespace Bladeway::Runtime::CharacterSystem

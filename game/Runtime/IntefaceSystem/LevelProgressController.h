#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace Bladeway::Runtime::LevelSystem {
class Level;
}
namespace Bladeway::Runtime::CharacterSystem {
class Character;
}

namespace Bladeway::Runtime::IntefaceSystem {

// The in-run progress bar: once per physics step the bar's width (its rectangle's sizeDelta.x)
// follows the runner's progress, minWidth at the start and maxWidth at the finish, clamped in
// between; the height is left as designed. It follows the runner of the last spawned level and
// stands still while that runner is gone.
class LevelProgressController final : public engine::Component {
public:
    static constexpr std::string_view RegisteredName = "LevelProgressController";
    engine::Ref<engine::Image> progresValue;
    float maxWidth = 100;
    float minWidth = 0;

    void SpawnLevelHandler(Bladeway::Runtime::LevelSystem::Level& level);
    Bladeway::Runtime::CharacterSystem::Character* Character() const;

    void Started() override;
    void PhysicsTick(float dt) override;
    void Fields(engine::FieldVisitor& f) override;
    void Validate(engine::ValidationContext& context) override;

private:
    void UpdateBar();

    engine::Ref<Bladeway::Runtime::CharacterSystem::Character> character;
    engine::Vec2 size{0, 0};
};

} // namespace Bladeway::Runtime::IntefaceSystem

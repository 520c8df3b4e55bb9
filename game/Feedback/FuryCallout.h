#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace Bladeway::Runtime::CharacterSystem {
class Character;
}
namespace Bladeway::Runtime::LevelSystem {
class Level;
}

namespace Feedback {

// The "FURY!" callout of the in-run display: when the runner of the last spawned level enters
// fury mode the `callout` object shows for showTime seconds, growing from popScale to full size
// over popTime, then hides again. It looks at the runner once per frame.
class FuryCallout final : public engine::Component {
public:
    static constexpr std::string_view RegisteredName = "FuryCallout";
    engine::Ref<engine::RectTransform> callout;
    float popScale = 0.4f;
    float popTime = 0.2f;
    float showTime = 1.2f;

    void SpawnLevelHandler(Bladeway::Runtime::LevelSystem::Level& level);
    bool Showing() const { return showing_; }

    void Started() override;
    void Tick(float dt) override;
    void Fields(engine::FieldVisitor& f) override;
    void Validate(engine::ValidationContext& context) override;

private:
    void Show(bool show);
    engine::Ref<Bladeway::Runtime::CharacterSystem::Character> character_;
    bool wasFury_ = false;
    bool showing_ = false;
    float time_ = 0;
};

} // namespace Feedback

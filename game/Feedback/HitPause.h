#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include <string_view>

namespace Bladeway::Runtime::CutableSystem {
class ICutable;
}
namespace Bladeway::Runtime::CharacterSystem {
class CharacterAnimatorController;
}

namespace Feedback {

// The hit pause of a cut: each cut of the runner's animation driver (its onCut) slows the game to
// `timeScale` for `duration` seconds of real time, a blink that makes the cut land; a cut inside a
// pause starts it again rather than adding to it. The time scale before the pause comes back when
// it ends, and also when the component goes (a level unloaded in the middle of one).
class HitPause final : public engine::Component {
public:
    static constexpr std::string_view RegisteredName = "HitPause";
    engine::Ref<Bladeway::Runtime::CharacterSystem::CharacterAnimatorController> animatorController;
    float duration = 0.05f;
    float timeScale = 0.05f;

    void CutHandler(Bladeway::Runtime::CutableSystem::ICutable& cutable);
    bool Pausing() const { return pausing_; }

    void Created() override;
    void Tick(float dt) override;
    void Disabled() override;
    void Destroyed() override;
    void Fields(engine::FieldVisitor& f) override;
    void Validate(engine::ValidationContext& context) override;

private:
    void End();
    bool pausing_ = false;
    float restoreScale_ = 1;
    double endsAt_ = 0;
};

} // namespace Feedback

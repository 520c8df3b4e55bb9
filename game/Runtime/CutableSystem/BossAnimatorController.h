#pragma once
#include <string_view>

#include "Runtime/CutableSystem/CutableBoss.h"
#include "engine/core/Component.h"

namespace Bladeway::Runtime::CutableSystem {

// The hook through which the boss cutscene lands the runner's blow: a timeline signal (or an
// animation event) calls "BossAnimatorController.Cut", which cuts the boss along the knife of
// attackSide. The cutscene's cut pays nothing; no code calls it.
class BossAnimatorController final : public engine::Component {
public:
    static constexpr std::string_view RegisteredName = "BossAnimatorController";
    using AttackSide = CutableBoss::AttackSide;

    engine::Ref<CutableBoss> cutable;
    AttackSide attackSide = AttackSide::Center;

    void Cut();

    void Fields(engine::FieldVisitor& f) override;
    void Validate(engine::ValidationContext& context) override;
    // "Cut", for scene content.
    void Methods(engine::MethodList& methods) override;
};

} // namespace Bladeway::Runtime::CutableSystem

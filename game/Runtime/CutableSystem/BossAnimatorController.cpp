/*
 * Lets a cutscene strike the boss by name: Methods exposes Cut, which passes the configured
 * attackSide to the referenced cutable.
 */
#include "Runtime/CutableSystem/BossAnimatorController.h"

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/io/FieldVisitor.h"
#include "engine/io/ValidationContext.h"

namespace Bladeway::Runtime::CutableSystem {

void BossAnimatorController::Cut() {
    if (auto* boss = cutable.Get()) {
        boss->Cut(attackSide, false);
        return;
    }
    // A missing target is reported at each blow, in addition to the error from Validate.
    engine::ContentError(*this, "cutable is not set; the blow cuts nothing");
}

void BossAnimatorController::Fields(engine::FieldVisitor& f) {
    f("cutable", cutable);
    f("attackSide", attackSide);
}

void BossAnimatorController::Validate(engine::ValidationContext& context) {
    if (!cutable.Get()) context.Error("cutable", "is not set; the cutscene's blow cuts nothing");
    // The enum is checked as a number because loaded data can hold a value outside it, such as 3.
    const auto side = static_cast<int>(attackSide);
    if (side < 0 || side > 2) context.Error("attackSide", "must be 0 (Center), 1 (Left) or 2 (Right)");
}

void BossAnimatorController::Methods(engine::MethodList& methods) {
    methods.Add("Cut", [this] { Cut(); });
}

} // namespace Bladeway::Runtime::CutableSystem

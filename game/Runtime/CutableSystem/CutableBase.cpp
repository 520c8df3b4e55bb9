#include "Runtime/CutableSystem/CutableBase.h"
#include <cstdint>
#include <limits>

#include "Game/LevelController.h"
#include "engine/core/Engine.h"

namespace Bladeway::Runtime::CutableSystem {

void CutableBase::Cut(bool /*forceParts*/) {
    if (cut_) return;
    cut_ = true;
    if (auto* controller = LevelController::Instance())
        controller->SetMoney(controller->Money() < std::numeric_limits<int32_t>::max() ? controller->Money() + 1 : controller->Money());
    engine::Destroy(Owner());
}

} // namespace Bladeway::Runtime::CutableSystem

/*
 * Sets the cut mark before paying and destroying, so a repeated call returns at once.
 */
#include "Runtime/CutableSystem/CutableBase.h"

#include "Runtime/CutableSystem/CutPieces.h"
#include "engine/core/Engine.h"

namespace Bladeway::Runtime::CutableSystem {

void CutableBase::Cut(bool /*forceParts*/) {
    if (cut_) return;
    cut_ = true;
    CutPieces::PayOne();
    engine::Destroy(Owner());
}

} // namespace Bladeway::Runtime::CutableSystem

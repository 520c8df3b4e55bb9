/*
 * The flag is set before the colliders and the object are switched off, and nothing here turns
 * them back on.
 */
#include "Runtime/CutableSystem/StaticCutable.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

namespace Bladeway::Runtime::CutableSystem {

void StaticCutable::Cut(bool /*forceParts*/) {
    if (cut_) return;
    cut_ = true;
    for (engine::Collider* c : Owner().GetComponents<engine::Collider>()) c->SetEnabled(false);
    Owner().SetActive(false);
}

} // namespace Bladeway::Runtime::CutableSystem

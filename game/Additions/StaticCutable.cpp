/*
 * Cuts its object once: the flag is set first, then the colliders and finally the object are
 * switched off.
 */
#include "Additions/StaticCutable.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

namespace Additions {

void StaticCutable::Cut(bool /*forceParts*/) {
    if (cut_) return;
    cut_ = true;
    for (engine::Collider* c : Owner().GetComponents<engine::Collider>()) c->SetEnabled(false);
    Owner().SetActive(false);
}

} // namespace Additions

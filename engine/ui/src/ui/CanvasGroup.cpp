/*
 * Combines the canvas groups on an object and all its parents: alphas multiply, while a single
 * enabled group that says no is enough to refuse ray casts or interaction.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/io/FieldVisitor.h"

namespace engine {

// An alpha of 0.5 inside a parent group of 0.5 gives 0.25; without groups the result is 1.
float CanvasGroup::AlphaOf(const SceneObject& object) {
    float a = 1;
    for (const SceneObject* o = &object; o; o = o->Parent())
        for (auto* g : o->GetComponents<CanvasGroup>())
            if (g->IsEnabled()) a *= g->alpha;
    return a;
}

// Groups that are not enabled have no say.
bool CanvasGroup::BlocksRaycasts(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->Parent())
        for (auto* g : o->GetComponents<CanvasGroup>())
            if (g->IsEnabled() && !g->blocksRaycasts) return false;
    return true;
}

bool CanvasGroup::Interactable(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->Parent())
        for (auto* g : o->GetComponents<CanvasGroup>())
            if (g->IsEnabled() && !g->interactable) return false;
    return true;
}

void CanvasGroup::Fields(FieldVisitor& f) {
    f("alpha", alpha);
    f("interactable", interactable);
    f("blocksRaycasts", blocksRaycasts);
}

} // namespace engine

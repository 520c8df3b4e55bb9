/*
 * Counts the clicks on one ingredient type that the manager reports and shows the total on a
 * label. The handler is added at start and removed at destruction through the same reference, and
 * a missing manager or label is simply skipped.
 */
#include "Showcase/PickUpCounter.h"

#include "engine/io/FieldVisitor.h"
#include "engine/io/ValidationContext.h"

namespace Showcase {

void PickUpCounter::Fields(engine::FieldVisitor& f) {
    f("manager", manager);
    f("label", label);
}

void PickUpCounter::Validate(engine::ValidationContext& context) {
    if (!manager) context.Error("manager", "no PickUpAbleManager set; nothing is counted");
    if (!label) context.Error("label", "no label set; the count is shown nowhere");
}

void PickUpCounter::Started() {
    if (auto* m = manager.Get()) m->OnIngredientClick.Add(this, &PickUpCounter::IngredientClickHandler);
    // Shows "PICKED 0" before the first click arrives.
    Show();
}

void PickUpCounter::Destroyed() {
    if (auto* m = manager.Get()) m->OnIngredientClick.Remove(this, &PickUpCounter::IngredientClickHandler);
}

void PickUpCounter::IngredientClickHandler(Temp type) {
    if (type == Temp::Something) ++picked_;
    Show();
}

void PickUpCounter::Show() {
    if (auto* l = label.Get()) l->SetText("PICKED " + std::to_string(picked_));
}

} // namespace Showcase

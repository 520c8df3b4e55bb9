/*
 * Extends the base pick-up, which writes the log line, with tween group 0; the answer is true even
 * without an animator, so the item still counts as picked.
 */
#include "Game/PickAbleIngredient.h"

#include "engine/io/FieldVisitor.h"
#include "engine/io/ValidationContext.h"

void PickAbleIngredient::Fields(engine::FieldVisitor& f) { f("_animator", _animator); }

void PickAbleIngredient::Validate(engine::ValidationContext& context) {
    if (!_animator) context.Error("_animator", "no TweenAppendSequence set; a pick-up plays nothing");
}

bool PickAbleIngredient::PickUp() {
    IPickUpAbleItem::PickUp();
    if (auto* animator = _animator.Get()) animator->PlayAnim(0);
    return true;
}

#pragma once
#include <string_view>

#include "Game/IPickUpAbleItem.h"
#include "Tarn/Animations/TweenAppendSequence.h"
#include "engine/core/Ref.h"

// A pick-up item that plays the first group of its tween when picked.
class PickAbleIngredient final : public IPickUpAbleItem {
public:
    static constexpr std::string_view RegisteredName = "PickAbleIngredient";
    engine::Ref<Tarn::Animations::TweenAppendSequence> _animator;

    bool PickUp() override;
    void Fields(engine::FieldVisitor& f) override;
    void Validate(engine::ValidationContext& context) override;
};

#pragma once
#include <string_view>

#include "Game/Temp.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

// Picks up items with a tap: on the frame the primary pointer goes down it casts a ray from
// `_camera` through the pointer, up to 1000 units on layer 8, and picks every item it hits (not
// only the nearest), raising OnIngredientClick with each picked item's kind.
class PickUpAbleManager final : public engine::Component {
public:
    static constexpr std::string_view RegisteredName = "PickUpAbleManager";
    static constexpr float kRayLength = 1000.0f;
    static constexpr int32_t kItemLayerMask = 1 << 8;

    engine::Event<Temp> OnIngredientClick;
    engine::Ref<engine::Camera> _camera;

    PickUpAbleManager();
    // Casts the ray through a screen point (pixels, origin bottom-left) and picks what it hits.
    void PickAt(const engine::Vec2& screenPoint);

    void Tick(float dt) override;
    void Fields(engine::FieldVisitor& f) override;
    void Validate(engine::ValidationContext& context) override;
};

#pragma once
#include <string_view>
#include <vector>

#include "Tarn/Visual/VFXtypes.h"
#include "engine/core/Component.h"
#include "engine/render/Gradient.h"
#include "engine/render/ParticleSystem.h"

namespace Tarn::Visual {

// One pooled particle effect: the systems it starts and those whose start colour follows the
// controller's gradient. Inactive and free while pooled; in use from play until reset.
class VFX final : public engine::Component {
public:
    static constexpr std::string_view RegisteredName = "VFX";
    VFXtypes::VFXTypes type = VFXtypes::VFXTypes::hair;
    bool inUse = false;
    float duration = 1; // seconds the effect stays active after it is played
    engine::Ref<engine::SceneObject> VFXI;
    std::vector<engine::Ref<engine::ParticleSystem>> PS;
    std::vector<engine::Ref<engine::ParticleSystem>> paintable;

    // Activates the object and starts every system of PS, in order.
    void play();
    // The paintable systems' start colour follows `color` over their cycle.
    void SetColor(const engine::Gradient& color);
    // Each particle of the paintable systems takes a random colour of `_color`.
    void SetGradient(const engine::Gradient& _color);
    void ResetVFX();

    void Fields(engine::FieldVisitor& f) override;
};

} // namespace Tarn::Visual

#pragma once
#include <string_view>
#include <vector>

#include "Tarn/Visual/VFX.h"
#include "engine/core/Check.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/render/Gradient.h"

namespace Tarn::Visual {

// Plays short particle effects at world positions from a pool that only grows: a free effect of
// the kind is reused, else the first template of the kind is copied under VFXPullHolder. Every
// effect the pool walks past takes the current gradient. An effect ends after its duration: it is
// parked at (0, 0, 10), switched off and free again.
class VFXController final : public engine::Component {
public:
    static constexpr std::string_view RegisteredName = "VFXController";
    engine::Ref<engine::SceneObject> VFXPullHolder;
    std::vector<engine::Ref<VFX>> VFXs;
    engine::Gradient DefaultGradient;
    std::vector<engine::Ref<VFX>> vfxPull;
    engine::Gradient currentGradient;

    void SetVFX(const engine::Vec3& _position, VFXtypes::VFXTypes type);
    void SetColor(const engine::Gradient& gradient);
    // A constant, fully opaque gradient of the colour (its alpha is not used).
    void SetColor(const engine::Color& color);
    VFX* createVFXPool(VFXtypes::VFXTypes type);
    void vfxReset(VFX& vfx);

    void Started() override;
    void Fields(engine::FieldVisitor& f) override;
    void Validate(engine::ValidationContext& context) override;

private:
    engine::Routine active(engine::Ref<VFX> vfx);
    void Launch(VFX& vfx, const engine::Vec3& position);
    void ApplyCurrentGradient();
    engine::ReportOnce reports_;
};

} // namespace Tarn::Visual

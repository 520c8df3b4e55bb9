#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/render/Camera.h"

namespace Tarn::Visual {

// Places two confetti emitters just past the left and right edges of the camera's screen, at its
// near plane and pushed 5 units forward, each time it is enabled.
class PlacingConfetti final : public engine::Component {
public:
    static constexpr std::string_view RegisteredName = "PlacingConfetti";
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::SceneObject> left;
    engine::Ref<engine::SceneObject> right;
    float offset = 0; // world units each emitter is pushed outwards past its edge

    void Enabled() override;
    void Fields(engine::FieldVisitor& f) override;
    void Validate(engine::ValidationContext& context) override;
};

} // namespace Tarn::Visual

#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// A trigger volume that pulls the bodies in it towards its centre in the horizontal plane: each
// physics step a body keeps only its vertical velocity and gets the impulse
// (dx, 0, dz) * _force * step, d being the field's position minus the body collider's.
class ForceField final : public engine::Component {
public:
    static constexpr std::string_view RegisteredName = "ForceField";
    float _force = 0;

    void Started() override;
    void TriggerEntered(engine::Collider& other) override { Pull(other); }
    void TriggerStayed(engine::Collider& other) override { Pull(other); }
    void Fields(engine::FieldVisitor& f) override;

private:
    void Pull(engine::Collider& other);
    engine::Ref<engine::SceneObject> _transform;
};

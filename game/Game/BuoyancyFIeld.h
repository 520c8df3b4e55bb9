#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

// A trigger volume that lifts the bodies in it. Each physics step a body spends in the field adds
// a third of the step to the shared growth term _time and pushes the body (mass-independent) by
// _buoyancyVector * e^_time * (_buoyancyForce - gravity.y). A body that leaves keeps a third of its
// velocity and the next one starts from _time 0.1.
class BuoyancyFIeld final : public engine::Component {
public:
    static constexpr std::string_view RegisteredName = "BuoyancyFIeld";
    float _buoyancyForce = 0;
    float _time = 1.5f;
    engine::Vec3 _buoyancyVector{0, 1, 0};

    void TriggerEntered(engine::Collider& other) override { Push(other); }
    void TriggerStayed(engine::Collider& other) override { Push(other); }
    void TriggerExited(engine::Collider& other) override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void Push(engine::Collider& other);
};

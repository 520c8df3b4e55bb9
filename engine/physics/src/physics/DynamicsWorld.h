#pragma once
// Bullet's discrete dynamics world, told whether any body is simulated.
#include <btBulletDynamicsCommon.h>

namespace engine::physics_detail {

// Without a simulated (dynamic) body nothing can take an impulse: the step makes no islands and
// runs no constraint solver, and the collision detection, the kinematic objects and the actions run
// as before. Movers, their volumes, kinematic bodies and static colliders all stay as they were.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // Set before each step.
    void SetSimulatesBodies(bool simulates) { simulates_ = simulates; }

protected:
    void calculateSimulationIslands() override {
        if (simulates_) btDiscreteDynamicsWorld::calculateSimulationIslands();
    }
    void solveConstraints(btContactSolverInfo& info) override {
        if (simulates_) btDiscreteDynamicsWorld::solveConstraints(info);
    }

private:
    bool simulates_ = true;
};

} // namespace engine::physics_detail

#pragma once
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody.h"

namespace Bladeway::Runtime::CharacterSystem {
class Character;
}

// What the cuttables share: paying for a cut, reading the runner, throwing the pieces and
// removing them.
namespace Bladeway::Runtime::CutableSystem::CutPieces {

// The runner of the level in play, or null (no level controller, level or runner).
Bladeway::Runtime::CharacterSystem::Character* CurrentRunner();
// The runner's speed along the course, 0 without a runner.
float RunnerSpeed();
// One unit of run money for a cut, saturating at the largest amount.
void PayOne();

// The velocity change and spin of one thrown piece: velocity uniform in [minVelocity,
// maxVelocity] per component (x negated when negateSideways) × pulseSpeed, plus world forward ×
// runnerSpeed so the piece keeps pace with the runner; spin uniform in [minTorque, maxTorque].
// Draws six values from the stream, velocity first.
struct Throw {
    engine::Vec3 velocity;
    engine::Vec3 spin;

    static Throw Draw(engine::Random& random, const engine::Vec3& minVelocity, const engine::Vec3& maxVelocity,
                      const engine::Vec3& minTorque, const engine::Vec3& maxTorque, float pulseSpeed,
                      bool negateSideways, float runnerSpeed);
    // Immediate changes of velocity, whatever the body's mass.
    void ApplyTo(engine::Rigidbody& body) const;
};

// Destroys pos and neg once the summed frame durations reach delay (at once, within the call that
// starts it, when delay <= 0).
engine::Routine DestroyAfter(engine::Ref<engine::SceneObject> pos, engine::Ref<engine::SceneObject> neg, float delay);

} // namespace Bladeway::Runtime::CutableSystem::CutPieces

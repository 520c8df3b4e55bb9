/*
 * Shared steps of a cut, from payment to the removal of the pieces. A caller draws a Throw for
 * each piece from its own random stream, applies it to the piece's body and may then run
 * DestroyAfter as a routine.
 */
#include "Runtime/CutableSystem/CutPieces.h"
#include <cstdint>
#include <limits>

#include "Game/LevelController.h"
#include "Runtime/CharacterSystem/Character.h"
#include "Runtime/LevelSystem/Level.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/ForceMode.h"

namespace Bladeway::Runtime::CutableSystem::CutPieces {
namespace {

// Separate statements fix the draw order as x, y, z, so equal stream states give equal vectors.
engine::Vec3 RandomBetween(engine::Random& random, const engine::Vec3& min, const engine::Vec3& max) {
    const float x = random.Range(min.x, max.x);
    const float y = random.Range(min.y, max.y);
    const float z = random.Range(min.z, max.z);
    return {x, y, z};
}

} // namespace

Bladeway::Runtime::CharacterSystem::Character* CurrentRunner() {
    auto* controller = LevelController::Instance();
    auto* level = controller ? controller->Level() : nullptr;
    return level ? level->Character() : nullptr;
}

float RunnerSpeed() {
    const auto* runner = CurrentRunner();
    return runner ? runner->CurrentSpeed() : 0.0f;
}

// Comparing before adding avoids signed overflow: 2147483646 grows to 2147483647 and then stays
// there.
void PayOne() {
    // The amount is written (and announced) even when it cannot grow.
    if (auto* controller = LevelController::Instance())
        controller->SetMoney(controller->Money() < std::numeric_limits<int32_t>::max() ? controller->Money() + 1
                                                                                       : controller->Money());
}

// The runner's speed is added after the scaling, so pulseSpeed does not affect it: a drawn (2, 3,
// 1), negated, with pulseSpeed 2 and runner speed 5 gives (-4, 6, 7).
Throw Throw::Draw(engine::Random& random, const engine::Vec3& minVelocity, const engine::Vec3& maxVelocity,
                  const engine::Vec3& minTorque, const engine::Vec3& maxTorque, float pulseSpeed, bool negateSideways,
                  float runnerSpeed) {
    engine::Vec3 velocity = RandomBetween(random, minVelocity, maxVelocity);
    if (negateSideways) velocity.x = -velocity.x;
    const engine::Vec3 spin = RandomBetween(random, minTorque, maxTorque);
    return {velocity * pulseSpeed + engine::Vec3(0, 0, 1) * runnerSpeed, spin};
}

void Throw::ApplyTo(engine::Rigidbody& body) const {
    body.AddForce(velocity, engine::ForceMode::VelocityChange);
    body.AddTorque(spin, engine::ForceMode::VelocityChange);
}

// The Refs are taken by value so they live in the routine across frames, and are checked again at
// the end because a piece may be gone by then. With delay 0.5 and frames of 0.2 s, removal comes
// after the third frame.
engine::Routine DestroyAfter(engine::Ref<engine::SceneObject> pos, engine::Ref<engine::SceneObject> neg, float delay) {
    float elapsed = 0.0f;
    while (elapsed < delay) {
        co_await engine::wait::NextFrame{};
        elapsed += engine::Time::DeltaTime();
    }
    if (auto* p = pos.Get()) engine::Destroy(*p);
    if (auto* n = neg.Get()) engine::Destroy(*n);
}

} // namespace Bladeway::Runtime::CutableSystem::CutPieces

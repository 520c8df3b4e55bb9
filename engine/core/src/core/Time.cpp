/*
 * Static accessors that forward to the current engine's TimeState, so game code reads time without
 * holding an engine. Nothing is cached here: each call looks the engine up again.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {
namespace {
TimeState& T() { return Engine::Current().TimeData(); }
} // namespace

float Time::DeltaTime() { return T().deltaTime; }
float Time::UnscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::FixedDeltaTime() { return T().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) {
    // Zero or negative steps are ignored and the previous step stays.
    if (seconds > 0) T().fixedDeltaTime = seconds;
}
double Time::TimeSinceStart() { return T().time; }
double Time::UnscaledTimeSinceStart() { return T().unscaledTime; }
float Time::TimeScale() { return T().timeScale; }
// Negative scales are stored as 0, unlike the step above: -1 becomes 0, while 0.5 is kept.
void Time::SetTimeScale(float scale) { T().timeScale = scale < 0 ? 0 : scale; }
uint64_t Time::FrameCount() { return T().frameCount; }
double Time::Monotonic() { return T().monotonic; }
float Time::FixedInterpolation() { return T().fixedInterpolation; }
bool Time::InFixedStep() { return T().inFixedStep; }

} // namespace engine

#pragma once
#include <cstdint>

namespace engine {

// Frame and fixed-step time of the running engine. The static accessors read the current engine
// (Engine::Current()); outside a frame they read the values of the last frame.
class Time {
public:
    // Scaled seconds of the current frame (or of the fixed step while inside one).
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    // Scaled seconds since the engine started.
    static double TimeSinceStart();
    static double UnscaledTimeSinceStart();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static uint64_t FrameCount();
    // Seconds on the monotonic clock. In headless runs it advances with simulated time, and a
    // replay runs on the recorded readings, so durations measured on it are reproducible.
    static double Monotonic();
    // The fraction of a fixed step that the frame's time has accumulated past the last step.
    static float FixedInterpolation();
    static bool InFixedStep();
};

// The state behind Time, owned by the engine.
struct TimeState {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 1.0f / 60.0f;
    float timeScale = 1.0f;
    double time = 0;
    double unscaledTime = 0;
    double fixedTime = 0;
    double monotonic = 0;
    double accumulator = 0;
    uint64_t frameCount = 0;
    float maximumDeltaTime = 1.0f / 3.0f; // caps the fixed steps a slow frame can ask for
    float fixedInterpolation = 0;
    bool inFixedStep = false;
};

} // namespace engine

#pragma once

namespace engine {

class Engine;

// The phases of a frame where engine modules do their work, in frame order. Component hooks and
// routines run between them (see Engine::Frame).
enum class FramePhase {
    Input,     // platform events, pointer dispatch
    FixedStep, // after the PhysicsTick hooks of each fixed step: world step, trigger dispatch
    Late,      // after LateTick: tweens, animation, timelines, camera rig (by order)
    Render,
    EndOfFrame, // after end-of-frame routines, before deferred destroys
};

// A module of the engine that takes part in the frame (physics world, renderer, tweens ...).
// Systems are owned by the engine and reached with Engine::FindSystem<T>().
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Lower runs first within a phase. Late phase: tweens 100, animation 200, timelines 300,
    // camera rig 400.
    virtual int Order() const { return 0; }
    virtual bool RunsIn(FramePhase phase) const = 0;
    // dt: the frame's scaled delta, or the fixed delta in FixedStep.
    virtual void Run(FramePhase phase, float dt) = 0;
    // Called when the engine shuts down, before objects are destroyed.
    virtual void Shutdown() {}
};

} // namespace engine

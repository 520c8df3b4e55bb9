#pragma once

namespace engine {

class Engine;

// Registers the component and asset types of the animation, timeline and camera rig modules
// (called from RegisterEngineComponents; safe to call more than once).
void RegisterAnimationTypes();
// Adds AnimationSystem (Late 200), TimelineSystem (Late 300) and CameraRigSystem (Late 400) to an
// engine that lacks them.
void AddAnimationSystems(Engine& engine);

} // namespace engine

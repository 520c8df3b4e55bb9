#pragma once
#include "engine/core/EngineModule.h"

// The animation module: skeletons, clips, controllers and the Animator.
namespace engine::animation {

// Animator, AnimationClip and AnimatorController.
void Register(ComponentRegistry& registry);
// The AnimationSystem (Late 200).
void AddSystems(Engine& engine);
inline EngineModule Module() { return {"animation", &Register, &AddSystems}; }

} // namespace engine::animation

/*
 * Registers animation's component type and its two asset types by name in Register, which needs no
 * engine, while AddSystems takes the engine itself and adds the system that belongs to this
 * module.
 */
#include "engine/animation/Module.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/io/AssetCatalogue.h"

namespace engine::animation {

void Register(ComponentRegistry& registry) {
    registry.Register<Animator>();
    AssetCatalogue::RegisterType<AnimationClip>("AnimationClip");
    AssetCatalogue::RegisterType<AnimatorController>("AnimatorController");
}

void AddSystems(Engine& engine) { engine.AddSystem<AnimationSystem>(); }

} // namespace engine::animation

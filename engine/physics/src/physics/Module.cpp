/*
 * Connects physics to an engine: one function registers the component types, the other adds the
 * PhysicsWorld system that those components look up when enabled, so both calls belong before any
 * scene with colliders is loaded.
 */
#include "engine/physics/Module.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine::physics {

void Register(ComponentRegistry& registry) {
    registry.Register<BoxCollider, SphereCollider, CapsuleCollider, MeshCollider, BoxCollider2D, Rigidbody,
                      CharacterController>();
}

void AddSystems(Engine& engine) { engine.AddSystem<PhysicsWorld>(); }

} // namespace engine::physics

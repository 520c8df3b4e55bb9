/*
 * Connects physics to engine assembly through two functions that Module() passes on as pointers.
 * One makes the component types creatable by name, the other adds the system that simulates them.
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

// Collider itself is not registered, only the concrete types. A new component type needs its own
// line here.
void Register(ComponentRegistry& registry) {
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<SphereCollider>("SphereCollider");
    registry.Register<CapsuleCollider>("CapsuleCollider");
    registry.Register<MeshCollider>("MeshCollider");
    registry.Register<BoxCollider2D>("BoxCollider2D");
    registry.Register<Rigidbody>("Rigidbody");
    registry.Register<CharacterController>("CharacterController");
}

// Must run before colliders are enabled, because they look this system up at that moment.
void AddSystems(Engine& engine) { engine.AddSystem<PhysicsWorld>(); }

} // namespace engine::physics

#pragma once

namespace engine {

// Registers the physics component types by name (BoxCollider, SphereCollider, CapsuleCollider,
// MeshCollider, BoxCollider2D, Rigidbody, CharacterController); safe to call more than once.
void RegisterPhysicsComponents();

} // namespace engine

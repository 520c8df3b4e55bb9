#pragma once

namespace engine {

class UiSystem;

// Installs the camera rays and collider hits of PhysicsRaycaster from the camera and physics
// modules (Camera::ScreenPointToRay; Physics::RaycastAll, and Physics::Raycast for the nearest).
void InstallSceneRays(UiSystem& ui);

} // namespace engine

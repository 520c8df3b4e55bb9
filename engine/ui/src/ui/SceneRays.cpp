/*
 * Connects UiSystem to the camera and physics modules by handing it three functions: pointer to
 * ray, ray to all hits, and ray to the nearest hit. PhysicsRaycaster calls them through UiSystem,
 * so it needs neither module itself.
 */
#include "ui/SceneRays.h"

#include "engine/ui/UiSystem.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace engine {

void InstallSceneRays(UiSystem& ui) {
    ui.SetPointerRayProvider([](const SceneObject& cameraObject, Vec2 point, Vec2) -> std::optional<PointerRay> {
        const Camera* camera = cameraObject.GetComponent<Camera>();
        if (!camera || !camera->IsActiveAndEnabled()) return std::nullopt;
        const Ray ray = camera->ScreenPointToRay(point);
        // The ray starts on the near plane; it may reach as far as the far plane, which lies
        // farther along an off-axis ray.
        const float along = glm::dot(ray.direction, glm::normalize(cameraObject.Forward()));
        // A ray at right angles to the view or pointing backwards has no finite reach, and the
        // division below needs a positive number. With near 1, far 101 and along 0.5, the reach is
        // 200.
        if (along <= 1e-6f) return std::nullopt;
        return PointerRay{ray.origin, ray.direction, (camera->farClipPlane - camera->nearClipPlane) / along};
    });
    // Hits are reported by the object that owns the collider; one without a collider is dropped.
    ui.SetColliderCaster(
        [](const PointerRay& ray, uint32_t layerMask) {
            std::vector<PointerRayHit> out;
            for (const RaycastHit& h :
                 Physics::RaycastAll(ray.origin, ray.direction, ray.maxDistance, static_cast<int32_t>(layerMask)))
                if (h.collider) out.push_back({&h.collider->Owner(), h.distance, h.point});
            return out;
        },
        [](const PointerRay& ray, uint32_t layerMask) -> std::optional<PointerRayHit> {
            RaycastHit h;
            if (!Physics::Raycast(ray.origin, ray.direction, ray.maxDistance, h, static_cast<int32_t>(layerMask)) ||
                !h.collider)
                return std::nullopt;
            return PointerRayHit{&h.collider->Owner(), h.distance, h.point};
        });
}

} // namespace engine

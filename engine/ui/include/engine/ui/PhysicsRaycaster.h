#pragma once
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/ui/Raycaster.h"

namespace engine {

// A ray from a camera through a screen point, as far as the camera sees (its far clip plane).
struct PointerRay {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};
    float maxDistance = 1000;
};

// A collider hit along a pointer ray.
struct PointerRayHit {
    SceneObject* object = nullptr;
    float distance = 0;
    Vec3 point{0, 0, 0};
};

// On a camera: hits colliders (3D colliders and flat 2D box colliders) under the pointer along the
// camera's ray, nearest first, no farther than the camera's far clip plane. Objects on layers
// outside eventMask are ignored.
class PhysicsRaycaster final : public Raycaster {
public:
    static constexpr std::string_view RegisteredName = "PhysicsRaycaster";
    uint32_t eventMask = 0xffffffffu;

    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& out) override;
    // Only the nearest collider, cast for alone when the UI system has a nearest caster.
    void RaycastFirst(const PointerEventData& eventData, std::vector<RaycastResult>& out) override;
    void Fields(FieldVisitor& f) override;

    // How pointer rays are made and cast. The camera and physics modules install the real ones;
    // tests install their own. The nearest caster gives the first hit the collider caster would
    // (the nearest; of equally near ones, the one it lists first), without the others.
    using RayProvider =
        std::function<std::optional<PointerRay>(const SceneObject& camera, Vec2 screenPoint, Vec2 screen)>;
    using ColliderCaster = std::function<std::vector<PointerRayHit>(const PointerRay& ray, uint32_t layerMask)>;
    using NearestColliderCaster =
        std::function<std::optional<PointerRayHit>(const PointerRay& ray, uint32_t layerMask)>;

private:
    void Add(const PointerEventData& eventData, const PointerRayHit& hit, std::vector<RaycastResult>& out);
};

} // namespace engine

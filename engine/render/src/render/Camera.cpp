/*
 * Converts points between world, viewport (0..1) and screen pixels, builds the view and projection
 * matrices, and finds the enabled cameras. PixelRect is the base: the aspect (unless overridden)
 * and both screen conversions come from it, so they follow the window size. The way back to the
 * world is computed directly from the field of view or orthographic size rather than by inverting
 * the matrix, so z means distance along the camera's forward axis in both directions. Enabling or
 * disabling a camera tells the current Renderer that its camera list changed.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/io/ValidationContext.h"
#include "engine/platform/Screen.h"
#include "engine/render/CameraRenderSettings.h"
#include "engine/render/Renderer.h"

namespace engine {

// Clamps the two corners, not the size, so a rect hanging over the edge keeps just its part on the
// screen: x = -0.5 with width 1 on 800 pixels gives corners 0 and 0.5, so 400 pixels from the left
// edge. A negative size gives 0.
Vec4 Camera::PixelRect() const {
    const float sw = static_cast<float>(Screen::Width()), sh = static_cast<float>(Screen::Height());
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    const float x1 = std::clamp(rect.x + rect.z, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.w, 0.0f, 1.0f);
    return {x0 * sw, y0 * sh, std::max(0.0f, x1 - x0) * sw, std::max(0.0f, y1 - y0) * sh};
}

int Camera::PixelWidth() const { return static_cast<int>(std::lround(PixelRect().z)); }
int Camera::PixelHeight() const { return static_cast<int>(std::lround(PixelRect().w)); }

float Camera::Aspect() const {
    if (aspectOverride_ > 0) return aspectOverride_;
    const Vec4 r = PixelRect();
    // An empty rect or window reads as square, which keeps a zero or a division by zero out of the
    // projection.
    return r.w > 0 && r.z > 0 ? r.z / r.w : 1.0f;
}

Mat4 Camera::WorldToCameraMatrix() const {
    const SceneObject& o = Owner();
    // Made from position and rotation alone, so scaling the object does not stretch the view.
    const Mat4 rigid = glm::translate(Mat4(1.0f), o.Position()) * glm::mat4_cast(o.Rotation());
    // The engine's view space looks along +Z; GL's looks down -Z.
    return glm::scale(Mat4(1.0f), Vec3(1, 1, -1)) * glm::inverse(rigid);
}

Mat4 Camera::ProjectionMatrix() const {
    const float aspect = Aspect();
    // Equal planes would divide by zero in the matrices. With near and far both 0 they become
    // 0.00001 and 0.00011.
    const float n = std::max(nearClipPlane, 1e-5f);
    const float f = std::max(farClipPlane, n + 1e-4f);
    if (orthographic) {
        // orthographicSize is half the height seen: 5 at aspect 2 shows 20 x 10 units.
        const float h = orthographicSize, w = orthographicSize * aspect;
        return glm::ortho(-w, w, -h, h, n, f);
    }
    return glm::perspective(glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f)), aspect, n, f);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    const Vec4 clip = ViewProjectionMatrix() * Vec4(world, 1.0f);
    // In perspective w is the distance in front of the camera: near 0 in the camera's own plane,
    // where the division needs a substitute, and negative behind it, which mirrors x and y.
    // Callers tell points behind the camera by a negative z.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    const float z = glm::dot(world - Owner().Position(), Owner().Forward());
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Vec3 v = WorldToViewportPoint(world);
    const Vec4 r = PixelRect();
    return {r.x + v.x * r.z, r.y + v.y * r.w, v.z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const {
    const float nx = viewport.x * 2 - 1, ny = viewport.y * 2 - 1;
    Vec3 local;
    if (orthographic) {
        local = {nx * orthographicSize * Aspect(), ny * orthographicSize, viewport.z};
    } else {
        // The half height seen at distance 1: 90 degrees gives 1, so at depth 10 the top edge lies
        // 10 units above the centre.
        const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
        local = {nx * t * Aspect() * viewport.z, ny * t * viewport.z, viewport.z};
    }
    return Owner().Position() + Owner().Rotation() * local;
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    const Vec4 r = PixelRect();
    const float vx = r.z > 0 ? (screen.x - r.x) / r.z : 0, vy = r.w > 0 ? (screen.y - r.y) / r.w : 0;
    return ViewportToWorldPoint({vx, vy, screen.z});
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
    Ray ray;
    ray.origin = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    if (orthographic) {
        ray.direction = glm::normalize(Owner().Forward());
    } else {
        // A second point under the same pixel, one unit deeper, gives the direction in which
        // perspective rays spread. Orthographic rays are parallel and differ only in origin.
        const Vec3 far = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane + 1.0f});
        ray.direction = glm::normalize(far - ray.origin);
    }
    return ray;
}

void Camera::Enabled() {
    if (Renderer* r = Renderer::Current()) r->CamerasChanged();
}

void Camera::Disabled() {
    if (Renderer* r = Renderer::Current()) r->CamerasChanged();
}

std::vector<Camera*> Camera::AllCameras() {
    if (Renderer* r = Renderer::Current()) return r->EnabledCameras();
    std::vector<Camera*> out;
    for (Camera* c : Engine::Current().FindAll<Camera>())
        if (c->IsActiveAndEnabled()) out.push_back(c);
    return out;
}

Camera* Camera::Main() {
    Camera* best = nullptr;
    for (Camera* c : AllCameras()) {
        const auto* s = c->GetComponent<CameraRenderSettings>();
        if (s && s->renderType == CameraRenderType::Overlay) continue;
        // The lowest depth wins; the strict comparison lets the earlier camera in the list keep a
        // tie. A camera without CameraRenderSettings counts as a base camera.
        if (!best || c->depth < best->depth) best = c;
    }
    return best;
}

void Camera::Fields(FieldVisitor& f) {
    f("orthographic", orthographic);
    f("fieldOfView", fieldOfView);
    f("nearClipPlane", nearClipPlane);
    f("farClipPlane", farClipPlane);
    f("orthographicSize", orthographicSize);
    f("rect", rect);
    f("depth", depth);
    f("clearFlags", clearFlags);
    f("backgroundColor", backgroundColor);
    f("cullingMask", cullingMask);
}

void Camera::Validate(ValidationContext& context) {
    if (nearClipPlane <= 0) context.Error("nearClipPlane", "must be > 0");
    if (farClipPlane <= nearClipPlane) context.Error("farClipPlane", "must be greater than nearClipPlane");
    if (!orthographic && (fieldOfView <= 0 || fieldOfView >= 180))
        context.Error("fieldOfView", "must be in (0, 180) degrees");
    if (orthographic && orthographicSize <= 0) context.Error("orthographicSize", "must be > 0");
}

} // namespace engine

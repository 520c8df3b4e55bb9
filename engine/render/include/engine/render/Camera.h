#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/geometry/Ray.h"
#include "engine/io/FieldVisitor.h"

namespace engine {

// What a camera clears before it draws.
enum class CameraClearFlags {
    SolidColor = 0, // colour (backgroundColor) and depth
    Depth = 1,      // depth only: draws over what earlier cameras drew
    Nothing = 2,
};

// A view of the scene from the object's position looking along its forward (+Z), +X right, +Y up.
// Screen coordinates are pixels with the origin at the bottom left of the screen (Screen::Width()
// x Screen::Height(); headless: the virtual screen). rect is the viewport in 0..1 of the screen.
// Base cameras draw in increasing depth; overlay cameras draw only through a base camera's stack
// (CameraRenderSettings). Everything but drawing works without a graphics context.
class Camera final : public Component {
public:
    static constexpr std::string_view RegisteredName = "Camera";
    bool orthographic = false;
    float fieldOfView = 60; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float orthographicSize = 5; // half the vertical extent, world units
    Vec4 rect{0, 0, 1, 1};      // x, y, width, height in 0..1 of the screen
    float depth = 0;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    uint32_t cullingMask = 0xffffffffu; // bit n: draws objects of layer n

    // Width over height of the viewport, unless SetAspect fixed it.
    float Aspect() const;
    void SetAspect(float aspect) { aspectOverride_ = aspect; }
    // The viewport in screen pixels: x, y (bottom left), width, height.
    Vec4 PixelRect() const;
    int PixelWidth() const;
    int PixelHeight() const;
    bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }

    // View matrix (world to a right-handed view space looking down -Z) and projection (GL clip).
    Mat4 WorldToCameraMatrix() const;
    Mat4 ProjectionMatrix() const;
    Mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * WorldToCameraMatrix(); }

    // x, y in screen pixels (origin bottom left), z the distance in front of the camera along
    // its forward, in world units (negative behind it).
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    // x, y in 0..1 of the viewport, z as above.
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    // The world point at screen pixel (x, y) and distance z in front of the camera.
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    // From the near plane through the screen pixel (x, y).
    Ray ScreenPointToRay(const Vec2& screen) const;
    Ray ScreenPointToRay(const Vec3& screen) const { return ScreenPointToRay(Vec2(screen)); }

    // Enabled cameras on active objects, in scene order.
    static std::vector<Camera*> AllCameras();
    // The first enabled base camera of lowest depth, or null.
    static Camera* Main();

    void Fields(FieldVisitor& f) override;
    void Validate(ValidationContext& context) override;
    // Tell the Renderer that the set of enabled cameras changed.
    void Enabled() override;
    void Disabled() override;

private:
    float aspectOverride_ = 0;
};

} // namespace engine

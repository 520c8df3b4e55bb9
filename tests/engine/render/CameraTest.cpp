// Cameras without graphics: the virtual screen, projections, world-to-screen and rays.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRenderSettings.h"

using namespace engine;

namespace {

// Compares each axis on its own, so a failure shows which coordinate is off and prints what was
// being checked.
void ExpectNear(Vec3 a, Vec3 b, float eps, const char* what) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

TEST(CameraTest, HeadlessVirtualScreenDrivesAspectAndPixels) {
    TestEngine engine;
    EXPECT_EQ(Screen::Width(), 1080);
    EXPECT_EQ(Screen::Height(), 1920);
    Camera& cam = engine.CreateObject("Camera").AddComponent<Camera>();
    EXPECT_FLOAT_EQ(cam.Aspect(), 1080.0f / 1920.0f);
    // The rect holds fractions of the screen as x, y, width and height: 0.5 x 1080 = 540 and 0.5 x
    // 1920 = 960. The aspect then follows this smaller area.
    cam.rect = {0.5f, 0, 0.5f, 0.5f};
    EXPECT_EQ(cam.PixelRect(), Vec4(540, 0, 540, 960));
    EXPECT_FLOAT_EQ(cam.Aspect(), 540.0f / 960.0f);
    // A value set by hand wins over the one worked out from the rect.
    cam.SetAspect(2);
    EXPECT_FLOAT_EQ(cam.Aspect(), 2);

    TestEngine other(ScreenSettings(720, 1280), {platform::Module()}); // --screen 720x1280
    Camera& c2 = other.CreateObject("Camera").AddComponent<Camera>();
    EXPECT_EQ(c2.PixelWidth(), 720);
    EXPECT_EQ(c2.PixelHeight(), 1280);
}

// The camera is moved and turned about two axes so that a mix-up of axes or signs can't cancel
// out, and the same checks run for both projections.
TEST(CameraTest, WorldToScreenAndBackAgree) {
    TestEngine engine;
    SceneObject& o = engine.CreateObject("Camera");
    o.SetPosition({1, 2, -10});
    o.SetEulerAngles({20, 30, 0});
    Camera& cam = o.AddComponent<Camera>();
    for (bool ortho : {false, true}) {
        cam.orthographic = ortho;
        const Vec3 ahead = o.Position() + o.Forward() * 7.0f;
        ExpectNear(cam.WorldToScreenPoint(ahead), Vec3(540, 960, 7), 1e-2f, "the axis lands on the screen's centre");
        const Vec3 p(2.5f, 1.0f, 3.0f);
        // The z of a screen point is the distance along the camera's forward axis, and
        // ScreenToWorldPoint needs it to find the way back.
        const Vec3 s = cam.WorldToScreenPoint(p);
        ExpectNear(cam.ScreenToWorldPoint(s), p, 1e-3f, "screen point and distance lead back to the world point");
        const Ray ray = cam.ScreenPointToRay(Vec2(s));
        const Vec3 toP = p - ray.origin;
        // Taking away the part of toP that lies along the ray leaves the shortest offset from the
        // ray to p. This holds only for a direction of unit length, which is checked below.
        const Vec3 off = toP - ray.direction * glm::dot(toP, ray.direction);
        EXPECT_LT(glm::length(off), 1e-3f) << "the ray through the pixel passes through the point";
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        // Orthographic rays start away from the camera's position sideways, so only the depth
        // along Forward is compared with the near plane.
        EXPECT_NEAR(glm::dot(ray.origin - o.Position(), o.Forward()), cam.nearClipPlane, 1e-3f)
            << "rays start on the near plane";
    }
}

TEST(CameraTest, ScreenOriginIsBottomLeftInPixels) {
    TestEngine engine;
    Camera& cam = engine.CreateObject("Camera").AddComponent<Camera>();
    // A point up and to the right of the axis lands up and to the right of the centre.
    const Vec3 s = cam.WorldToScreenPoint({1, 1, 5});
    EXPECT_GT(s.x, 540);
    EXPECT_GT(s.y, 960);
    // The bottom left pixel's ray leans left and down.
    const Ray r = cam.ScreenPointToRay(Vec2(0, 0));
    EXPECT_LT(r.direction.x, 0);
    EXPECT_LT(r.direction.y, 0);
    // The visible height at distance d is 2 tan(fov / 2) d: the top edge maps there.
    const Vec3 top = cam.ScreenToWorldPoint({540, 1920, 999});
    EXPECT_NEAR(top.y * 2, 2 * std::tan(glm::radians(30.0f)) * 999, 1e-1f);
    // Behind the camera the distance reads negative.
    EXPECT_LT(cam.WorldToScreenPoint({0, 0, -3}).z, 0);
}

// B has the lowest depth, -1, but is an overlay, so C with 1 wins over A with 2. Disabling C
// passes the role to A.
TEST(CameraTest, MainIsTheFirstBaseCameraOfLowestDepth) {
    TestEngine engine;
    Camera& a = engine.CreateObject("A").AddComponent<Camera>();
    a.depth = 2;
    SceneObject& bo = engine.CreateObject("B");
    Camera& b = bo.AddComponent<Camera>();
    b.depth = -1;
    bo.AddComponent<CameraRenderSettings>().renderType = CameraRenderType::Overlay;
    Camera& c = engine.CreateObject("C").AddComponent<Camera>();
    c.depth = 1;
    EXPECT_EQ(Camera::Main(), &c) << "overlay cameras are never the main camera";
    c.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &a);
    // The disabled C drops out of the list, while the overlay camera B stays in it.
    EXPECT_EQ(Camera::AllCameras().size(), 2u);
}

} // namespace

// Pointer rays through a real camera onto real colliders.
#include "TestEngine.h"
#include "UiFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"

namespace uitest {
namespace {

// The input surface of the game: a flat box filling the camera's view just inside its far plane.
class SceneRaycastTest : public ::testing::Test {
protected:
    // Declared before the members that are built from it; the camera must likewise come before the
    // surface parented to it.
    TestEngine engine{
        {}, {platform::Module(), physics::Module(), ui::Module()}}; // the UI with the camera and physics seams
    Input& input = engine.System<Input>();
    std::vector<std::string> log;
    SceneObject& cameraObject = engine.CreateObject("Camera");
    Camera& camera = cameraObject.AddComponent<Camera>();
    // Being the camera's child makes its local z the distance along the camera's axis.
    SceneObject& surface = engine.CreateObject("Surface", &cameraObject);
    BoxCollider2D& box = surface.AddComponent<BoxCollider2D>();

    SceneRaycastTest() {
        engine.CreateObject("EventSystem").AddComponent<EventSystem>();
        cameraObject.AddComponent<PhysicsRaycaster>();
        surface.AddComponent<Recorder>().log = &log;
        PlaceSurface(camera.farClipPlane - 1);
    }

    // Sizes the box to the view's cross-section at z, so a miss can come from distance but not
    // from a box too small. With a 60 degree field of view, z = 10 gives a height of about 11.55.
    void PlaceSurface(float z) {
        surface.SetLocalPosition({0, 0, z});
        const float h = 2 * std::tan(glm::radians(camera.fieldOfView * 0.5f)) * z;
        box.size = {camera.Aspect() * h, h};
    }

    // Both events go in before the one frame that delivers them. Any Recorder's entry counts as a
    // hit, so the log must be empty on entry; it is cleared again for the next tap.
    bool Tap(Vec2 p) {
        input.PointerEvent({0, RawPointerEvent::Type::Down, p, {0, 0}});
        input.PointerEvent({0, RawPointerEvent::Type::Up, p, {0, 0}});
        engine.Frame(1.0f / 60);
        const bool hit = !log.empty();
        log.clear();
        return hit;
    }
};

TEST_F(SceneRaycastTest, FlatBoxColliderInsideTheFarPlaneTakesTapsAnywhere) {
    for (Vec2 p : {Vec2(540, 960), Vec2(5, 5), Vec2(1075, 1915)}) EXPECT_TRUE(Tap(p)) << p.x << "," << p.y;
}

TEST_F(SceneRaycastTest, FlatBoxColliderBeyondTheFarPlaneIsNotHit) {
    PlaceSurface(camera.farClipPlane + 1);
    EXPECT_FALSE(Tap({540, 960}));
    // The surface is not moved, so the clip distance alone turns the miss into a hit.
    camera.farClipPlane = 2000; // the camera now sees it
    EXPECT_TRUE(Tap({540, 960}));
}

TEST_F(SceneRaycastTest, NearerColliderTakesTheTapBeforeTheSurface) {
    SceneObject& crate = engine.CreateObject("Crate");
    crate.SetPosition({0, 0, 10});
    crate.AddComponent<BoxCollider>().size = {2, 2, 2};
    crate.AddComponent<Recorder>().log = &log;
    input.PointerEvent({0, RawPointerEvent::Type::Down, {540, 960}, {0, 0}});
    engine.Frame(1.0f / 60);
    // Stops the test here on an empty log, where front() would be undefined. Later entries may
    // follow the press, so just the first is compared.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "Crate down 0");
}

} // namespace
} // namespace uitest

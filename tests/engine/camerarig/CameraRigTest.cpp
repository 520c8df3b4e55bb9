/*
 * Tests how virtual cameras, their follow and aim components, and carts on paths produce the final
 * view. The fixture owns an engine with one real camera whose CameraBrain picks among the virtual
 * cameras by priority, blends between them and moves the real camera object. A test sets up
 * virtual cameras or carts, advances the engine by chosen time steps, and reads the brain's state
 * or the object's position. Expected values are worked out from the step lengths, so changing a
 * step changes the numbers that depend on it.
 */
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "engine/camerarig/CameraBrain.h"
#include "engine/camerarig/CameraPath.h"
#include "engine/camerarig/Composer.h"
#include "engine/camerarig/PathCart.h"
#include "engine/camerarig/TrackedDolly.h"
#include "engine/camerarig/Transposer.h"
#include "engine/camerarig/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

class CameraRigTest : public ::testing::Test {
protected:
    // Component types are registered before the engine is assembled from its modules, and the
    // brain is added last, once those modules are in place. The engine member is already built
    // when this body runs.
    CameraRigTest() {
        RegisterModules(AllModules());
        Assemble(engine, {animation::Module(), camerarig::Module(), timeline::Module()});
        cameraObject = &engine.CreateObject("GameplayCamera");
        brain = &cameraObject->AddComponent<CameraBrain>();
    }
    // Creates a virtual camera on an object of its own. It shows in the output only when the brain
    // picks it, so a test needs a frame between making a camera and reading the result.
    VirtualCamera& MakeCamera(const std::string& name, Vec3 position, int priority) {
        SceneObject& o = engine.CreateObject(name);
        o.SetPosition(position);
        auto& cam = o.AddComponent<VirtualCamera>();
        cam.priority = priority;
        return cam;
    }
    Vec3 Output() const { return brain->CurrentCameraState().position; }
    // One frame of exactly dt seconds.
    void Frame(float dt) { engine.Frame(dt); }

    // The two pointers below refer to things inside this engine and are valid only while it and
    // the camera object exist.
    TestEngine engine;
    SceneObject* cameraObject = nullptr;
    CameraBrain* brain = nullptr;
};

TEST_F(CameraRigTest, SwitchesToAHigherPriorityCameraWithAnEaseInOutBlend) {
    brain->defaultBlend = {CameraBlendStyle::EaseInOut, 1.0f};
    VirtualCamera& a = MakeCamera("A", {0, 0, 0}, 10);
    Frame(0.25f);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &a);
    EXPECT_FALSE(brain->IsBlending()); // the first camera is cut to
    EXPECT_EQ(cameraObject->Position(), Vec3(0, 0, 0));

    // B outranks A, so the next frame starts a blend that lasts 1 s and covers 10 units.
    VirtualCamera& b = MakeCamera("B", {10, 0, 0}, 20);
    VirtualCamera* incoming = nullptr;
    VirtualCamera* outgoing = nullptr;
    brain->cameraActivated.Add([&](VirtualCamera* in, VirtualCamera* out) {
        incoming = in;
        outgoing = out;
    });
    // smoothstep weights: 0.25 → 0.15625, 0.5 → 0.5, 0.75 → 0.84375, 1 → 1.
    struct Row {
        float x;
        bool blending;
    } rows[] = {{1.5625f, true}, {5.0f, true}, {8.4375f, true}, {10.0f, false}};
    // The weight is t * t * (3 - 2t). At t = 0.25 that is 0.0625 * 2.5 = 0.15625, and over 10
    // units it gives x = 1.5625. The first frame after B appears already counts its full 0.25 s,
    // so the fourth one completes the blend and IsBlending turns false.
    for (const Row& r : rows) {
        Frame(0.25f);
        EXPECT_NEAR(Output().x, r.x, 1e-3f);
        EXPECT_EQ(brain->IsBlending(), r.blending);
    }
    EXPECT_EQ(brain->ActiveVirtualCamera(), &b);
    EXPECT_EQ(incoming, &b);
    EXPECT_EQ(outgoing, &a);
    EXPECT_NEAR(cameraObject->Position().x, 10, 1e-4f);

    // A cut blend style switches at once; disabling the live camera falls back to the next one.
    brain->defaultBlend.style = CameraBlendStyle::Cut;
    b.SetEnabled(false);
    Frame(0.25f);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &a);
    EXPECT_NEAR(Output().x, 0, 1e-5f);
}

TEST_F(CameraRigTest, ForcingAPoseShowsItAtOnceAndTheFollowStartsInPlace) {
    SceneObject& runner = engine.CreateObject("Runner");
    runner.SetPosition({5, 0, 100});
    VirtualCamera& cam = MakeCamera("Main", {0, 0, 0}, 10);
    auto& body = cam.Owner().AddComponent<Transposer>();
    body.followOffset = {0, 4, -6};
    // With a damping of 1 s, a follow that began from any other place would lag visibly in the
    // three frames checked below.
    body.xDamping = body.yDamping = body.zDamping = 1;
    cam.Owner().AddComponent<Composer>(); // damped aim: must not sweep in from the forced rotation
    cam.follow = Ref<SceneObject>(&runner);
    cam.lookAt = Ref<SceneObject>(&runner);
    // The start is (5, 4, 94), exactly where the follow wants the camera, so nothing is left to
    // damp. The camera must be forced after the offset and targets are set, and before the first
    // frame.
    const Vec3 start = runner.Position() + body.followOffset;
    cam.ForceCameraPosition(start, runner.Rotation());

    for (int i = 0; i < 3; ++i) {
        Frame(1.0f / 60);
        EXPECT_FALSE(brain->IsBlending());
        EXPECT_NEAR(glm::distance(Output(), start), 0, 1e-4f) << "frame " << i;
        // The runner seen from the start position lies along the negated offset, (0, -4, 6), so a
        // dot product of 1 means the aim is right from the first frame.
        EXPECT_NEAR(glm::dot(cameraObject->Forward(), glm::normalize(Vec3(0, -4, 6))), 1, 1e-4f) << "frame " << i;
    }
    // Forcing the live camera elsewhere moves the output in the same frame, with no blend.
    cam.ForceCameraPosition({0, 50, 0}, Quat(1, 0, 0, 0));
    // Puts the runner at (0, 46, 6), so that the forced position is again the follow's goal and
    // any movement would come from a blend or from damping.
    runner.SetPosition(Vec3(0, 50, 0) - body.followOffset);
    Frame(1.0f / 60);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_NEAR(glm::distance(Output(), Vec3(0, 50, 0)), 0, 1e-4f);
}

TEST_F(CameraRigTest, TransposerDampsTowardTheOffsetAndComposerKeepsTheTargetCentred) {
    SceneObject& target = engine.CreateObject("Target");
    VirtualCamera& cam = MakeCamera("Main", {0, 0, 0}, 10);
    auto& body = cam.Owner().AddComponent<Transposer>();
    body.bindingMode = BindingMode::WorldSpace;
    body.followOffset = {0, 0, -10};
    body.zDamping = 0.5f;
    auto& aim = cam.Owner().AddComponent<Composer>();
    // Without damping the aim is exact in every frame, which lets the last check use a single
    // step.
    aim.horizontalDamping = aim.verticalDamping = 0;
    cam.follow = Ref<SceneObject>(&target);
    cam.lookAt = Ref<SceneObject>(&target);
    Frame(1.0f / 60);
    EXPECT_NEAR(Output().z, -10, 1e-4f); // the first frame goes straight to the goal

    target.SetPosition({0, 0, 10});
    // After the damping time about 99% of the jump is covered, never overshooting.
    float t = 0;
    // Ten steps of 0.05 s. The small margin keeps rounding in the sum from adding an eleventh.
    while (t < 0.5f - 1e-4f) {
        Frame(0.05f);
        t += 0.05f;
        EXPECT_LE(Output().z, 0.0f + 1e-4f);
    }
    // The goal moved from z = -10 to z = 0. One percent of that jump is 0.1, so the camera should
    // be near -0.1.
    EXPECT_NEAR(Output().z, 0 - 0.1f, 0.02f);
    // The composer turns the camera so the target sits on the screen centre.
    target.SetPosition({3, 2, 10});
    Frame(0.05f);
    // The direction is taken from where the camera really is, so the check holds even while the
    // body is still catching up with the target's sideways move.
    const Vec3 toTarget = glm::normalize(target.Position() - Output());
    const Vec3 forward = brain->CurrentCameraState().rotation * Vec3(0, 0, 1);
    EXPECT_NEAR(glm::dot(toTarget, forward), 1.0f, 1e-4f);
}

TEST_F(CameraRigTest, ACartAtDistanceDOnAStraightPathIsAtD) {
    SceneObject& pathObject = engine.CreateObject("Path");
    pathObject.SetPosition({0, 1, 0});
    auto& path = pathObject.AddComponent<CameraPath>();
    // Waypoints are relative to the path object, which is why the cart is expected at y = 1. They
    // are evenly spaced on one line, so the smooth and the straight path must give the same length
    // and positions.
    path.waypoints = {{{0, 0, 0}, 0}, {{0, 0, 10}, 0}, {{0, 0, 20}, 0}, {{0, 0, 30}, 0}};
    SceneObject& cartObject = engine.CreateObject("Cart");
    auto& cart = cartObject.AddComponent<PathCart>();
    cart.path = Ref<CameraPath>(&path);
    for (bool smooth : {false, true}) {
        path.smooth = smooth;
        EXPECT_NEAR(path.PathLength(), 30, 1e-3f);
        // The last distance lies beyond the 30 units of the open path and must be held at the end.
        for (float d : {0.0f, 2.5f, 7.0f, 15.0f, 29.0f, 30.0f, 45.0f}) {
            cart.SetCartPosition(d);
            EXPECT_NEAR(cartObject.Position().z, std::min(d, 30.0f), 1e-3f) << "smooth " << smooth << " d " << d;
            EXPECT_NEAR(cartObject.Position().y, 1, 1e-5f);
        }
    }
    // Normalised units and the path's heading.
    cart.positionUnits = PathPositionUnits::Normalized;
    // Half of the normalised range is 0.5 * 30 = 15 units along the path.
    cart.SetCartPosition(0.5f);
    EXPECT_NEAR(cartObject.Position().z, 15, 2e-3f);
    EXPECT_NEAR(glm::dot(cartObject.Forward(), Vec3(0, 0, 1)), 1, 1e-4f);
    // A looped path wraps: its length includes the way back to the start.
    path.looped = true;
    path.smooth = false;
    // The three stretches add up to 30, and the way from the last waypoint back to the first adds
    // another 30.
    EXPECT_NEAR(path.PathLength(), 60, 1e-3f);
}

TEST_F(CameraRigTest, CartMovesAtItsSpeedPerFrameOrInTheFixedStep) {
    SceneObject& pathObject = engine.CreateObject("Path");
    auto& path = pathObject.AddComponent<CameraPath>();
    path.smooth = false;
    path.waypoints = {{{0, 0, 0}, 0}, {{100, 0, 0}, 0}};
    struct Case {
        CartUpdateMethod method;
    } cases[] = {{CartUpdateMethod::Tick}, {CartUpdateMethod::PhysicsTick}};
    for (auto c : cases) {
        SceneObject& cartObject = engine.CreateObject("Cart");
        auto& cart = cartObject.AddComponent<PathCart>();
        cart.path = Ref<CameraPath>(&path);
        cart.speed = 6;
        cart.updateMethod = c.method;
        // Half a second at speed 6 covers 3 units. The tolerance of 0.11 leaves room for one step
        // of 0.1, as fixed steps need not line up with frames.
        engine.RunFrames(30); // half a second
        EXPECT_NEAR(cartObject.Position().x, 3, 0.11f) << static_cast<int>(c.method);
        engine.Destroy(cartObject);
    }
}

TEST_F(CameraRigTest, APathWithFewerThanTwoWaypointsKeepsTheCartAtTheFirstWithOneWarning) {
    SceneObject& pathObject = engine.CreateObject("Path");
    pathObject.SetPosition({1, 2, 3});
    auto& path = pathObject.AddComponent<CameraPath>();
    path.waypoints = {{{0, 0, 5}, 0}};
    SceneObject& cartObject = engine.CreateObject("Cart");
    auto& cart = cartObject.AddComponent<PathCart>();
    cart.path = Ref<CameraPath>(&path);
    cart.speed = 10;
    LogCapture log;
    engine.RunFrames(10);
    // The single waypoint (0, 0, 5) is added to the object's position (1, 2, 3). The cart has a
    // speed, yet ten frames must not move it from there.
    EXPECT_EQ(cartObject.Position(), Vec3(1, 2, 8));
    ASSERT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains("PathCart 'Cart': path 'Path' has 1 waypoint(s)"));
    path.waypoints.clear();
    engine.RunFrames(2);
    EXPECT_EQ(cartObject.Position(), Vec3(1, 2, 3)); // no waypoint: the path's origin
    // Going from one waypoint to none does not bring a second warning for the same cart and path.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST_F(CameraRigTest, TrackedDollyRidesItsPath) {
    SceneObject& pathObject = engine.CreateObject("Rail");
    auto& path = pathObject.AddComponent<CameraPath>();
    path.smooth = false;
    path.waypoints = {{{0, 2, 0}, 0}, {{0, 2, 10}, 0}, {{10, 2, 10}, 0}};
    VirtualCamera& cam = MakeCamera("Dolly", {0, 0, 0}, 10);
    auto& dolly = cam.Owner().AddComponent<TrackedDolly>();
    dolly.path = Ref<CameraPath>(&path);
    dolly.zDamping = 0;
    // The path has two legs of 10 units. In path units 1.5 is halfway along the second leg, and a
    // distance of 12 is the whole first leg plus 2 units of the second. Both land on the second
    // leg, but at x = 5 and x = 2, so mixing up the units is noticed.
    struct Row {
        PathPositionUnits units;
        float pos;
        Vec3 at;
    } rows[] = {
        {PathPositionUnits::PathUnits, 0.5f, {0, 2, 5}},   {PathPositionUnits::PathUnits, 1.5f, {5, 2, 10}},
        {PathPositionUnits::Distance, 12.0f, {2, 2, 10}},  {PathPositionUnits::Normalized, 1.0f, {10, 2, 10}},
        {PathPositionUnits::Distance, 99.0f, {10, 2, 10}}, // clamped to the end of an open path
    };
    for (const Row& r : rows) {
        dolly.positionUnits = r.units;
        dolly.pathPosition = r.pos;
        Frame(1.0f / 60);
        EXPECT_NEAR(glm::distance(Output(), r.at), 0, 1e-3f) << static_cast<int>(r.units) << " " << r.pos;
    }
}

TEST_F(CameraRigTest, ComposerPutsTheTargetAtItsScreenPosition) {
    SceneObject& target = engine.CreateObject("Target");
    target.SetPosition({4, 1, 20});
    VirtualCamera& cam = MakeCamera("Main", {0, 6, 0}, 10);
    cam.lens.fieldOfView = 50;
    auto& aim = cam.Owner().AddComponent<Composer>();
    cam.lookAt = Ref<SceneObject>(&target);
    struct Case {
        float x, y;
    } cases[] = {{0.5f, 0.5f}, {0.25f, 0.75f}, {0.7f, 0.3f}, {0.5f, 0.66f}};
    for (const Case& c : cases) {
        aim.screenX = c.x;
        aim.screenY = c.y;
        aim.horizontalDamping = aim.verticalDamping = 0;
        Frame(1.0f / 60);
        const CameraState& st = brain->CurrentCameraState();
        // Brings the target into the camera's own axes, with x to the right, y up and z forward,
        // so that dividing by z projects it onto the screen.
        const Vec3 local = glm::inverse(st.rotation) * (target.Position() - st.position);
        const float tanV = std::tan(glm::radians(st.lens.fieldOfView) * 0.5f);
        const float tanH = tanV * st.lens.aspect;
        // Screen positions run from 0 to 1 with the centre at 0.5, and y counts downward, hence
        // the minus sign in the next check. For 0.25 across, local.x / local.z must be -0.5 *
        // tanH, halfway from the centre to the left edge.
        EXPECT_NEAR(0.5f + local.x / local.z / (2 * tanH), c.x, 1e-4f);
        EXPECT_NEAR(0.5f - local.y / local.z / (2 * tanV), c.y, 1e-4f);
        // The camera does not roll.
        EXPECT_NEAR((st.rotation * Vec3(1, 0, 0)).y, 0, 1e-5f);
    }
}

TEST_F(CameraRigTest, ACutRequestEndsTheBlendFromAVanishedCamera) {
    brain->defaultBlend = {CameraBlendStyle::EaseInOut, 1.0f};
    MakeCamera("Main", {0, 0, 0}, 10);
    auto showCloseUp = [&] {
        SceneObject& closeUp = MakeCamera("CloseUp", {10, 0, 0}, 20).Owner();
        // Eight steps make 2 s, twice the blend time, so the close-up is fully in view even when
        // an earlier blend was still running.
        for (int i = 0; i < 8; ++i) Frame(0.25f);
        EXPECT_NEAR(Output().x, 10, 1e-5f);
        engine.Destroy(closeUp);
        // A step of zero lets the engine drop the object and the brain notice it without using up
        // any blend time.
        Frame(0.0f); // the close-up is gone: the brain starts blending from its frozen pose
    };

    showCloseUp();
    // A quarter of the blend has weight 0.15625, so the view has gone that share of the way from
    // 10 to 0: 10 * (1 - 0.15625) = 8.4375.
    Frame(0.25f);
    EXPECT_NEAR(Output().x, 8.4375f, 1e-3f) << "without a request the old view swings over";
    EXPECT_TRUE(brain->IsBlending());

    showCloseUp();
    // The blend has already begun in the zero-length frame, so the request has to end a running
    // blend as well as prevent a new one.
    brain->CutToNextPick();
    Frame(0.25f);
    EXPECT_NEAR(Output().x, 0.0f, 1e-5f) << "with one the main camera is shown alone";
    EXPECT_FALSE(brain->IsBlending());
}

} // namespace

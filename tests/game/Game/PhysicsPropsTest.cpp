/*
 * Checks the physics props by calling their trigger, click and pick methods directly on hand-built
 * bodies, with no real contact or device behind them. The Props fixture gives each test its own
 * engine and physics world, and Body makes bodies on which nothing acts but the prop under test. A
 * frame is run after building, so the components have started, and mostly again after a call, so
 * the physics step turns the push into velocity.
 */
#include <cmath>

#include "Game/BuoyancyFIeld.h"
#include "Game/Drag.h"
#include "Game/ForceField.h"
#include "Game/PickAbleIngredient.h"
#include "Game/PickUpAbleManager.h"
#include "Game/Toraue.h"
#include "GameTestEngine.h"
#include "Tarn/InputSystem/InputManager.h"
#include "TestEngine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Input.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/PointerEventData.h"

using engine::Vec3;

namespace {

// A world without gravity on the bodies, so a push is the only change of their velocity.
struct Props : ::testing::Test {
    GameTestEngine e{GameTestSettings(), {engine::physics::Module()}};
    engine::PhysicsWorld& world = e.System<engine::PhysicsWorld>();
    const float dt = engine::Time::FixedDeltaTime();

    // With no gravity, no drag and a mass of 1, the speed gained in a step is the push times dt,
    // which is what the expected values below rely on.
    engine::Rigidbody& Body(const char* name, Vec3 at, float mass = 1) {
        auto& o = e.CreateObject(name);
        o.SetPosition(at);
        auto& body = o.AddComponent<engine::Rigidbody>();
        body.useGravity = false;
        body.mass = mass;
        body.drag = body.angularDrag = 0;
        o.AddComponent<engine::SphereCollider>().radius = 0.5f;
        return body;
    }
    engine::Collider& ColliderOf(engine::Rigidbody& body) { return *body.Owner().GetComponent<engine::Collider>(); }
};

// The expected buoyancy push, which grows exponentially with the field's time: at time 1.5 and
// force 2 it is e^1.5 * 11.81, about 52.9.
float Push(float time, float force) { return std::exp(time) * (force + 9.81f); }

TEST_F(Props, BuoyancyPushGrowsEachStepSharesItsTimeAndForgetsItWhenABodyLeaves) {
    auto& field = e.CreateObject("Pool").AddComponent<BuoyancyFIeld>();
    field._buoyancyForce = 2;
    auto& a = Body("A", {0, 0, 0});
    auto& b = Body("B", {5, 0, 0});
    e.RunFrames(1);

    // First entry: the time has grown by a third of the step before the push.
    field.TriggerEntered(ColliderOf(a));
    e.RunFrames(1);
    // The field's time starts at 1.5, and each entry or stay adds a third of the fixed step to it.
    float time = 1.5f + dt / 3;
    float expected = Push(time, 2) * dt;
    EXPECT_NEAR(a.Velocity().y, expected, expected * 1e-3f);

    // The second body's entry grows the same shared time: it is pushed harder than A was at its
    // entry, and A's stay after it harder again.
    field.TriggerEntered(ColliderOf(b));
    // The order of the two calls matters: B's entry takes the first third of the step and A's stay
    // the second, so A is pushed at the later time.
    field.TriggerStayed(ColliderOf(a));
    e.RunFrames(1);
    const float atB = time + dt / 3;
    time += 2 * dt / 3;
    EXPECT_FLOAT_EQ(field._time, time);
    EXPECT_NEAR(b.Velocity().y, Push(atB, 2) * dt, 1e-4f);
    EXPECT_GT(b.Velocity().y, expected);
    // Nothing slows the body down, so the second push adds to the speed A kept from the first.
    EXPECT_NEAR(a.Velocity().y, expected + Push(time, 2) * dt, 1e-4f);

    // Leaving keeps a third of the velocity; the next body starts from 0.1.
    a.SetVelocity({3, 6, 9});
    field.TriggerExited(ColliderOf(a));
    // The time is reset although B has not left: it belongs to the field and not to a single body.
    EXPECT_FLOAT_EQ(field._time, 0.1f);
    EXPECT_NEAR(a.Velocity().x, 1, 1e-5f);
    EXPECT_NEAR(a.Velocity().y, 2, 1e-5f);
    EXPECT_NEAR(a.Velocity().z, 3, 1e-5f);
    // Stopped first, so that the speed read below comes from the one push made at the reset time.
    b.SetVelocity({0, 0, 0});
    field.TriggerStayed(ColliderOf(b));
    e.RunFrames(1);
    EXPECT_NEAR(b.Velocity().y, Push(0.1f + dt / 3, 2) * dt, 1e-4f);
}

TEST_F(Props, AForceFieldDropsHorizontalVelocityAndPullsTowardsItsCentreInThePlane) {
    auto& fieldObject = e.CreateObject("Field");
    fieldObject.SetPosition({1, 10, 1});
    auto& field = fieldObject.AddComponent<ForceField>();
    field._force = 30;
    auto& body = Body("Body", {3, 0, -2}, 2);
    e.RunFrames(1);
    body.SetVelocity({4, -1.5f, 7});
    // The velocity is read without a frame in between, so the impulse has to act at once. The pull
    // is proportional to the distance: 2 units in x give 30 * dt and 3 units in z give 45 * dt.
    field.TriggerStayed(ColliderOf(body));
    // d = (-2, 10, 3); impulse (-2, 0, 3) * 30 * dt on a mass of 2.
    const Vec3 v = body.Velocity();
    EXPECT_NEAR(v.x, -2 * 30 * dt / 2, 1e-4f);
    EXPECT_NEAR(v.y, -1.5f, 1e-5f) << "the vertical velocity is kept";
    EXPECT_NEAR(v.z, 3 * 30 * dt / 2, 1e-4f);
}

TEST_F(Props, OnlyMouseClicksSpinOrStopTheProp) {
    struct Case {
        int pointer;
        bool spins;
    } cases[] = {{engine::kMouseLeft, true}, {engine::kMouseRight, false}, {0, false}, {engine::kMouseMiddle, false}};
    for (const Case& c : cases) {
        auto& body = Body("Spinner", {0, 0, 0});
        auto& prop = body.Owner().AddComponent<Toraue>();
        prop.torque = {0, 5, 0};
        prop.body = &body;
        e.RunFrames(1);
        // Starting from a spin of 1 keeps the three outcomes apart: faster after the left button,
        // zero after the right one, unchanged after anything else.
        body.SetAngularVelocity({0, 1, 0});
        engine::PointerEventData click;
        click.pointerId = c.pointer;
        prop.OnPointerClick(click);
        e.RunFrames(1);
        SCOPED_TRACE(c.pointer);
        if (c.spins) EXPECT_GT(body.AngularVelocity().y, 1.01f);
        else if (c.pointer == engine::kMouseRight) EXPECT_EQ(body.AngularVelocity(), Vec3(0));
        else EXPECT_NEAR(body.AngularVelocity().y, 1, 1e-4f) << "a touch or the middle button does nothing";
        // The frame that follows completes the removal, so the next case's body does not overlap
        // this one at the same position.
        e.Destroy(body.Owner());
        e.RunFrames(1);
    }
}

TEST_F(Props, ATapPicksEveryStackedItemOnTheItemLayer) {
    engine::Tweens::Init(true, true);
    auto& cameraObject = e.CreateObject("Camera");
    cameraObject.SetPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    auto& manager = e.CreateObject("Picker").AddComponent<PickUpAbleManager>();
    manager._camera = &camera;
    std::vector<Temp> picked;
    manager.OnIngredientClick.Add([&](Temp t) { picked.push_back(t); });

    auto item = [&](const char* name, float z, int layer) -> engine::SceneObject& {
        auto& o = e.CreateObject(name);
        // Inactive until it is fully built, so no component wakes before the tween and _animator
        // are set.
        o.SetActive(false);
        o.SetLayer(layer);
        o.SetPosition({0, 0, z});
        o.AddComponent<engine::BoxCollider>();
        auto& tween = o.AddComponent<Tarn::Animations::TweenAppendSequence>();
        tween._useDefaultClickAnim = false;
        tween.controlableByScript = true;
        Tarn::Animations::AnimationsSimultanious group;
        Tarn::Animations::Animations hop;
        hop.animType = Tarn::Animations::AnimTypes::movement;
        hop.changeVector = {0, 2, z};
        hop.duration = 0.5f;
        group.animationsSimultanious.push_back(hop);
        tween._animationsSequence.push_back(group);
        o.AddComponent<PickAbleIngredient>()._animator = &tween;
        o.SetActive(true);
        return o;
    };
    auto& lower = item("Lower", 0, 8);
    auto& upper = item("Upper", 2, 8);
    auto& elsewhere = item("Elsewhere", 4, 0); // behind both, on another layer
    e.RunFrames(1);

    engine::LogCapture log;
    // The items lie one behind another on the camera's axis, so the ray through the middle of the
    // screen passes through all three and only the layer can leave one out.
    manager.PickAt(engine::Input::ScreenSize() * 0.5f);
    EXPECT_EQ(picked, (std::vector<Temp>{Temp::Something, Temp::Something}));
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Picked Up", "Picked Up"}));
    // Long enough for the half-second hop to finish, so the heights are final.
    e.RunFrames(40);
    EXPECT_NEAR(lower.LocalPosition().y, 2, 1e-4f) << "each picked item plays its tween";
    EXPECT_NEAR(upper.LocalPosition().y, 2, 1e-4f);
    EXPECT_EQ(elsewhere.LocalPosition().y, 0);
}

TEST_F(Props, DragRecordsTheInputSurfacesDragsFromItsFirstFrame) {
    auto& surface = e.CreateObject("InputSurface");
    auto& trigger = surface.AddComponent<Tarn::InputSystem::PointerEventTrigger>();
    auto& managers = e.CreateObject("Managers");
    // Held inactive so that InputManager wakes with its eventTrigger already assigned.
    managers.SetActive(false);
    auto& input = managers.AddComponent<Tarn::InputSystem::InputManager>();
    input.eventTrigger = &trigger;
    managers.SetActive(true);
    auto& drag = e.CreateObject("Drag").AddComponent<Drag>();
    // Drag subscribes in this frame; a record dispatched earlier would not reach it.
    e.RunFrames(1);
    engine::PointerEventData record;
    record.delta = {3, -4};
    record.position = {200, 300};
    input[Tarn::InputSystem::PointerEventTriggerType::Drag].Dispatch(record);
    EXPECT_EQ(drag.delta, engine::Vec2(3, -4));
    EXPECT_EQ(drag.position, engine::Vec2(200, 300));
    // Removes the component and not its object; the frame after it completes the removal, so the
    // next dispatch would expose a handler left behind.
    e.Destroy(drag);
    e.RunFrames(1);
    input[Tarn::InputSystem::PointerEventTriggerType::Drag].Dispatch(record); // no stale handler left
    EXPECT_FALSE(input[Tarn::InputSystem::PointerEventTriggerType::Drag].callback.HasListeners());
}

} // namespace

/*
 * Gives each test its own engine with the physics module and short helpers that build objects,
 * attach colliders, bodies and movers, run frames and collect trigger events. Logged ties a
 * component to the fixture's log, so events of several objects land in one list in the order they
 * were handled. A test usually builds its scene, calls Steps and compares what Take returns.
 */
#pragma once
// A small world for physics tests: an engine with the physics system and helpers to build objects.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

using engine::Vec3;

// Writes "<object> enter|stay|exit <other object>" into a shared log.
class TriggerLog final : public engine::Component {
public:
    std::vector<std::string>* lines = nullptr;
    std::function<void(engine::Collider&)> onEnter;
    std::function<void(engine::Collider&)> onExit;
    void TriggerEntered(engine::Collider& other) override {
        // Logged before the callback runs, so the line is there even when the callback destroys
        // one of the two objects.
        Add("enter", other);
        if (onEnter) onEnter(other);
    }
    void TriggerStayed(engine::Collider& other) override { Add("stay", other); }
    void TriggerExited(engine::Collider& other) override {
        Add("exit", other);
        if (onExit) onExit(other);
    }

private:
    void Add(const char* what, engine::Collider& other) {
        if (lines) lines->push_back(Owner().Name() + " " + what + " " + other.Owner().Name());
    }
};

// Calls a function in every PhysicsTick (drives movers the way game code does).
class Driver final : public engine::Component {
public:
    std::function<void(float)> step;
    void PhysicsTick(float dt) override {
        if (step) step(dt);
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    // Runs before the first fixture of a suite is constructed, so the component types are
    // registered by the time the engine member is built.
    static void SetUpTestSuite() { engine::RegisterModules(engine::AllModules()); }
    TestEngine engine{{}, {engine::physics::Module()}};
    // Initialised from the engine, so it has to stay declared after it.
    engine::PhysicsWorld& world = engine.System<engine::PhysicsWorld>();
    std::vector<std::string> log;

    engine::SceneObject& Object(const std::string& name, const Vec3& pos, engine::SceneObject* parent = nullptr,
                                int layer = 0) {
        engine::SceneObject& o = engine.CreateObject(name, parent);
        o.SetLayer(layer);
        // Under a parent the position is local: (0, 0, 2) below an unturned parent at (10, 0, 0)
        // lands at (10, 0, 2).
        if (parent) o.SetLocalPosition(pos);
        else o.SetPosition(pos);
        return o;
    }
    engine::BoxCollider& Box(engine::SceneObject& o, const Vec3& size, bool trigger = false) {
        auto& b = o.AddComponent<engine::BoxCollider>();
        // Full edge lengths, not halves: size 1 centred at z 4 has its near face at z 3.5.
        b.size = size;
        b.isTrigger = trigger;
        return b;
    }
    engine::SphereCollider& Sphere(engine::SceneObject& o, float radius, bool trigger = false) {
        auto& s = o.AddComponent<engine::SphereCollider>();
        s.radius = radius;
        s.isTrigger = trigger;
        return s;
    }
    TriggerLog& Logged(engine::SceneObject& o) {
        auto& l = o.AddComponent<TriggerLog>();
        l.lines = &log;
        return l;
    }
    // Dynamic but weightless by default, so gravity does not move a body unless the test asks for
    // it.
    engine::Rigidbody& Body(engine::SceneObject& o, bool kinematic = false, bool gravity = false) {
        auto& b = o.AddComponent<engine::Rigidbody>();
        b.isKinematic = kinematic;
        b.useGravity = gravity;
        return b;
    }
    engine::CharacterController& Mover(engine::SceneObject& o, float radius = 0.4f, float height = 1.8f) {
        auto& m = o.AddComponent<engine::CharacterController>();
        m.radius = radius;
        m.height = height;
        return m;
    }
    void Steps(int n) { engine.RunFrames(n); }
    std::vector<std::string> Take() {
        std::vector<std::string> out = std::move(log);
        // Emptied so that the next Take returns only what was logged after this one.
        log.clear();
        return out;
    }
    static int Count(const std::vector<std::string>& lines, const std::string& line) {
        int n = 0;
        for (auto& l : lines) n += l == line;
        return n;
    }
};

} // namespace physics_test

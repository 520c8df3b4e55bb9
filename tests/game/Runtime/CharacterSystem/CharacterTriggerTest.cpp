/*
 * Checks that a trigger volume carried by a runner reports the cuttable things it meets and
 * nothing else. The fixture builds the runner with the volume as its child and a listener that
 * stores each reported pointer; tests then place targets, run frames so that physics can deliver
 * the contacts, and compare what arrived. The volume only reports: cutting is left to whoever
 * listens, so without a listener a touched target stays whole.
 */
#include <gtest/gtest.h>

#include "Additions/StaticCutable.h"
#include "GameTestEngine.h"
#include "Runtime/CharacterSystem/CharacterTrigger.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/ValidationContext.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"

using Additions::StaticCutable;
using Bladeway::Runtime::CharacterSystem::CharacterTrigger;
using Bladeway::Runtime::CutableSystem::ICutable;

namespace {

struct TriggerFixture : ::testing::Test {
    engine::LogCapture quiet;
    GameTestEngine engine{{}, {engine::physics::Module()}};
    CharacterTrigger* volume = nullptr;
    std::vector<ICutable*> reported;

    TriggerFixture() {
        engine::SceneObject& runner = engine.CreateObject("Runner");
        runner.AddComponent<engine::CharacterController>();
        engine::SceneObject& v = engine.CreateObject("Volume", &runner);
        // Kept inactive while it is put together, so the box is already a trigger of the right
        // size when the components wake.
        v.SetActive(false);
        auto& box = v.AddComponent<engine::BoxCollider>();
        box.isTrigger = true;
        box.size = {2, 2, 2};
        // The trigger's own collider reference stays unset here; the first test expects it to be
        // found on the same object.
        volume = &v.AddComponent<CharacterTrigger>();
        v.SetActive(true);
        volume->onCut.Add(this, [this](ICutable& c) { reported.push_back(&c); });
    }

    engine::SceneObject& Target(const std::string& name, engine::Vec3 at, bool cutable, bool trigger = true) {
        engine::SceneObject& o = engine.CreateObject(name);
        o.SetPosition(at);
        auto& box = o.AddComponent<engine::BoxCollider>();
        box.isTrigger = trigger;
        if (cutable) o.AddComponent<StaticCutable>();
        return o;
    }
};

TEST_F(TriggerFixture, ReportsTheCutableOnTheEnteringCollidersOwnObjectOnly) {
    EXPECT_EQ(volume->Collider(), volume->Owner().GetComponent<engine::Collider>()) << "taken from its object";
    engine::SceneObject& target = Target("Target", {0, 0, 0.5f}, true);
    engine::SceneObject& solid = Target("Solid", {0.5f, 0, 0}, true, false);
    Target("Plain", {-0.5f, 0, 0}, false);
    // The collider sits on the parent and the cuttable on the child, so a search down the
    // hierarchy would add a third entry and fail the comparison.
    engine::SceneObject& parent = Target("Parent", {0, 0.5f, 0}, false);
    engine.CreateObject("Child", &parent).AddComponent<StaticCutable>(); // not the collider's object
    engine::SceneObject& far = Target("Far", {0, 0, 20}, true);

    engine.RunFrames(2);
    std::vector<ICutable*> expected{target.GetComponent<StaticCutable>(), solid.GetComponent<StaticCutable>()};
    // The test does not depend on the order of contacts, so both lists are sorted by address;
    // equality also shows that two frames report each target once.
    std::sort(expected.begin(), expected.end());
    std::sort(reported.begin(), reported.end());
    EXPECT_EQ(reported, expected);
    EXPECT_FALSE(far.GetComponent<StaticCutable>()->IsCut());
}

TEST_F(TriggerFixture, WithoutListenersNothingIsRaisedAndACutTargetDisappears) {
    volume->onCut.Clear();
    engine::SceneObject& target = Target("Target", {0, 0, 0.5f}, true);
    engine.RunFrames(2);
    EXPECT_TRUE(target.ActiveSelf()) << "nobody cut it";

    auto* cutable = target.GetComponent<StaticCutable>();
    cutable->Cut(true);
    EXPECT_TRUE(cutable->IsCut());
    EXPECT_FALSE(target.ActiveSelf());
    EXPECT_FALSE(target.GetComponent<engine::BoxCollider>()->IsEnabled());
}

TEST_F(TriggerFixture, ValidateNamesAVolumeThatIsNoTrigger) {
    volume->Owner().GetComponent<engine::BoxCollider>()->isTrigger = false;
    // Opened after the setup, so it holds just the line Validate writes.
    engine::LogCapture log;
    engine::ValidationContext ctx("Runner.template.json", "Runner/Volume", "CharacterTrigger");
    volume->Validate(ctx);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("CharacterTrigger.collider"), std::string::npos) << log.Lines()[0];
}

} // namespace

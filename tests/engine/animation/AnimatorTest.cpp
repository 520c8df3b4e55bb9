/*
 * Checks how an Animator turns clips, states and layers into a bone's pose, fires clip events and
 * moves between states. Small helpers build in-memory clips that hold one bone at a fixed x, so
 * the bone's position shows the blend weight directly, whatever the clip time. Most tests assign a
 * controller, advance time by hand through the fixture's Step, then read the bone or the state
 * info. Others sample clips without an animator, let the engine's own frames do the advancing, or
 * load the controller and clips from JSON files.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "TestEngine.h"
#include "TestSupport.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/AssetCatalogue.h"

using namespace engine;

namespace {

// Counts the animation events it receives, by method name.
class EventCounter final : public Component {
public:
    int footR = 0, footL = 0, hit = 0;
    std::vector<float> hitTimes;
    // The names given here must match the functionName of a clip's events exactly, as that is how
    // an event finds its counter.
    void Methods(MethodList& m) override {
        m.Add("FootR", [this] { ++footR; });
        m.Add("FootL", [this] { ++footL; });
        m.Add("Hit", [this] { ++hit; });
    }
};

// A clip holding one bone at a constant local x.
std::shared_ptr<AnimationClip> ConstantClip(const std::string& name, const std::string& path, float x, float length) {
    // Both keys hold the same x, at 0 and at the clip's end, so sampling anywhere gives x. A test
    // can then work out the expected position from blend weights alone.
    auto c = std::make_shared<AnimationClip>();
    AssetCatalogue::Stamp(*c, name, "");
    c->length = length;
    TransformCurve curve;
    curve.path = path;
    curve.position = {{0, {x, 0, 0}}, {length, {x, 0, 0}}};
    c->curves.push_back(curve);
    return c;
}

// Builds a state with no transitions of its own; a test that needs some adds them to the result.
// Speed divides the time the state lasts: a 2 s clip at speed 2 takes 1 s.
AnimatorState State(const std::string& name, std::shared_ptr<AnimationClip> clip, bool loop = true, float speed = 1) {
    AnimatorState s;
    s.name = name;
    s.clip = AssetRef<AnimationClip>(clip);
    s.loop = loop;
    s.speed = speed;
    return s;
}

// Wraps the states in a single layer and leaves its name at the default, which the state info test
// relies on when it expects "Base Layer.Run". With no defaultState given, the tests count on the
// first state in the list being the one that starts.
std::shared_ptr<AnimatorController> Controller(std::vector<AnimatorState> states, std::string defaultState = "") {
    auto c = std::make_shared<AnimatorController>();
    AssetCatalogue::Stamp(*c, "TestController", "");
    AnimatorLayer layer;
    layer.states = std::move(states);
    layer.defaultState = std::move(defaultState);
    c->layers.push_back(std::move(layer));
    return c;
}

// Sets up a Model with one child, Hips, and an Animator on Model. Curve paths are relative to the
// animator's object, hence "Hips" and not "Model/Hips". The raw pointers refer to objects made
// through engine and are only good while it lives.
class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        RegisterModules(AllModules());
        Assemble(engine, {animation::Module(), camerarig::Module(), timeline::Module()});
        model = &engine.CreateObject("Model");
        hips = &engine.CreateObject("Hips", model);
        animator = &model->AddComponent<Animator>();
    }
    // Updates the animator directly, without running an engine frame, so each test picks its exact
    // time step.
    void Step(float dt) { animator->Update(dt); }
    float HipsX() const { return hips->LocalPosition().x; }

    TestEngine engine;
    SceneObject* model = nullptr;
    SceneObject* hips = nullptr;
    Animator* animator = nullptr;
};

TEST(AnimationClipTest, SamplesLinearlyAndSphericallyAndHoldsTheEnds) {
    // The keys start at 1, not 0, so times on both sides of the range are covered: 0 holds the
    // first value and 9 the last. Between them, t=1.5 is (1.5 - 1) / (3 - 1) = 0.25 of the way,
    // giving 2.5.
    std::vector<Vec3Key> pos = {{1, {0, 0, 0}}, {3, {10, 0, 0}}};
    struct Case {
        float t;
        float x;
    } cases[] = {{0, 0}, {1, 0}, {1.5f, 2.5f}, {2, 5}, {3, 10}, {9, 10}};
    for (auto c : cases) EXPECT_NEAR(AnimationClip::Sample(pos, c.t).x, c.x, 1e-5f) << "t=" << c.t;

    std::vector<QuatKey> rot = {{0, Quat(1, 0, 0, 0)}, {1, glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0))}};
    // A component-wise average of these two rotations would have length cos(22.5°), about 0.924,
    // so the unit length check below tells the two methods apart.
    const Quat half = AnimationClip::Sample(rot, 0.5f);
    EXPECT_NEAR(glm::degrees(glm::angle(half)), 45.0f, 1e-3f);
    // Spherical, not component-wise: the halfway rotation keeps unit length and the axis.
    EXPECT_NEAR(glm::length(half), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::axis(half).y, 1.0f, 1e-4f);
}

TEST(AnimatorHashTest, StringToHashIsStableAndDistinguishesNames) {
    EXPECT_EQ(Animator::StringToHash("Run"), Animator::StringToHash(std::string("Run")));
    EXPECT_NE(Animator::StringToHash("Run"), Animator::StringToHash("run"));
    // FNV-1a of the empty string: the same number on every platform and run.
    EXPECT_EQ(static_cast<uint32_t>(Animator::StringToHash("")), 2166136261u);
}

TEST_F(AnimatorTest, CrossFadeBlendsThePosesOverAFractionOfTheTargetLength) {
    animator->controller =
        Controller({State("A", ConstantClip("a", "Hips", 0, 1)), State("B", ConstantClip("b", "Hips", 10, 2))});
    // A zero step puts the animator in state A and applies its pose without using any time, so the
    // fade has a pose to start from.
    Step(0);
    EXPECT_FLOAT_EQ(HipsX(), 0);
    // 0.25 of B's 2 s: a 0.5 s blend.
    animator->CrossFade(Animator::StringToHash("B"), 0.25f, 0);
    // A runs at 0 and B at 10, so x is 10 * elapsed / 0.5: at 0.1 s the weight is 0.2 and x is 2.
    // The transition counts as over in the frame that reaches 0.5 s exactly.
    struct Row {
        float elapsed;
        float x;
        bool inTransition;
    } table[] = {{0.1f, 2, true}, {0.2f, 4, true},   {0.3f, 6, true},
                 {0.4f, 8, true}, {0.5f, 10, false}, {0.6f, 10, false}};
    float elapsed = 0;
    for (const Row& row : table) {
        // The table holds times since the fade began, so each step is only the difference from the
        // row before.
        Step(row.elapsed - elapsed);
        elapsed = row.elapsed;
        EXPECT_NEAR(HipsX(), row.x, 1e-3f) << "at " << row.elapsed;
        EXPECT_EQ(animator->IsInTransition(0), row.inTransition) << "at " << row.elapsed;
    }
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("B"));
}

TEST_F(AnimatorTest, NormalisedTransitionDurationScalesWithTheTargetState) {
    // The expected seconds are targetLength / targetSpeed * fraction. In the last row, 4 / 2 * 0.5
    // = 1 s; leaving out the speed would give 2 s.
    struct Case {
        float targetLength;
        float targetSpeed;
        float fraction;
        float seconds;
    } cases[] = {{1, 1, 0.25f, 0.25f}, {2, 1, 0.25f, 0.5f}, {4, 1, 0.0625f, 0.25f}, {4, 2, 0.5f, 1.0f}};
    for (const Case& c : cases) {
        // The animator is reused across the cases, so this also depends on a new controller
        // starting again in Idle, not staying in the Attack of the case before.
        animator->controller =
            Controller({State("Idle", ConstantClip("i", "Hips", 0, 3)),
                        State("Attack", ConstantClip("t", "Hips", 10, c.targetLength), true, c.targetSpeed)});
        Step(0.1f);
        animator->CrossFade(Animator::StringToHash("Attack"), c.fraction, 0);
        Step(c.seconds * 0.5f);
        EXPECT_NEAR(HipsX(), 5, 1e-3f) << "length " << c.targetLength << " speed " << c.targetSpeed;
        // The steps add up to 0.999 and then 1.001 of the blend, which brackets its end without
        // relying on float sums landing exactly on it.
        Step(c.seconds * 0.499f);
        EXPECT_TRUE(animator->IsInTransition(0));
        Step(c.seconds * 0.002f);
        EXPECT_FALSE(animator->IsInTransition(0)) << "length " << c.targetLength;
        EXPECT_NEAR(HipsX(), 10, 1e-3f);
    }
}

TEST_F(AnimatorTest, InterruptedCrossFadeStartsFromTheBlendedPose) {
    animator->controller =
        Controller({State("A", ConstantClip("a", "Hips", 0, 1)), State("B", ConstantClip("b", "Hips", 10, 1)),
                    State("C", ConstantClip("c", "Hips", 20, 1))});
    Step(0);
    animator->CrossFade(Animator::StringToHash("B"), 1.0f, 0);
    Step(0.5f);
    EXPECT_NEAR(HipsX(), 5, 1e-3f);
    // The new fade starts from the pose shown at this moment, 5, so halfway is 5 + (20 - 5) * 0.5
    // = 12.5. Starting from B's own pose would give 15 and a visible jump.
    animator->CrossFade(Animator::StringToHash("C"), 1.0f, 0);
    Step(0.5f);
    EXPECT_NEAR(HipsX(), 12.5f, 1e-3f); // halfway from the frozen 5 to 20
    // Fading to the state already being faded to changes nothing.
    animator->CrossFade(Animator::StringToHash("C"), 1.0f, 0);
    // Had the repeated call restarted the fade from 12.5, this step would reach only 16.25 instead
    // of 20.
    Step(0.5f);
    EXPECT_NEAR(HipsX(), 20, 1e-3f);
}

TEST_F(AnimatorTest, EventsFireOncePerPassAlsoWhenAFrameSkipsPastThem) {
    auto clip = ConstantClip("run", "Hips", 0, 1);
    clip->events = {{0.0f, "FootL", ""}, {0.5f, "FootR", ""}};
    auto attack = ConstantClip("attack", "Hips", 0, 1);
    attack->events = {{0.4f, "Hit", ""}};
    animator->controller = Controller({State("Run", clip, true), State("Attack", attack, false)});
    // Added to the animator's own object, and before the first step, so that the event at time 0
    // is counted too.
    auto& counter = model->AddComponent<EventCounter>();

    // Small frames over three passes.
    for (int i = 0; i < 12; ++i) Step(0.25f);
    // Twelve steps of 0.25 s make exactly 3 s, as 0.25 has no rounding error in binary. FootR
    // falls at 0.5, 1.5 and 2.5.
    EXPECT_EQ(counter.footR, 3);
    EXPECT_EQ(counter.footL, 4); // at 0 (the start of the state), 1, 2 and 3 (the end of the last frame)
    // One long frame skips past the event twice: it fires for each pass.
    counter.footR = counter.footL = 0;
    // Goes from 3 s to 5 s in one frame, past the FootR events at 3.5 and 4.5.
    Step(2.0f);
    EXPECT_EQ(counter.footR, 2);
    // A non-looping state fires once, however long it holds its end.
    animator->Play(Animator::StringToHash("Attack"), 0, 0);
    // The first step passes the event at 0.4 and the clip's end; the second runs wholly while the
    // state holds its last pose and must add nothing.
    Step(5.0f);
    Step(5.0f);
    EXPECT_EQ(counter.hit, 1);
}

TEST_F(AnimatorTest, UnknownStateIdWarnsNamingTheObjectAndKeepsTheState) {
    animator->controller =
        Controller({State("Idle", ConstantClip("i", "Hips", 1, 1)), State("Run", ConstantClip("r", "Hips", 2, 1))});
    animator->Play(Animator::StringToHash("Run"), 0, 0);
    Step(0.1f);
    // Capturing starts after the valid Play, so the count covers just the two calls below. Each
    // logs its own error, and neither disturbs the playing state.
    LogCapture log;
    animator->CrossFade(Animator::StringToHash("Fly"), 0.1f, 0);
    animator->Play(Animator::StringToHash("Fly"));
    ASSERT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains("Animator 'Model'"));
    EXPECT_TRUE(log.Contains("keeping state 'Run'"));
    Step(0.1f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Run"));
    EXPECT_FLOAT_EQ(HipsX(), 2);
}

TEST_F(AnimatorTest, ClipNamingAMissingBoneWarnsOnceAndAnimatesTheRest) {
    auto clip = ConstantClip("run", "Hips", 3, 1);
    TransformCurve tail;
    // The fixture makes no Tail under Hips, so this curve has nothing to move.
    tail.path = "Hips/Tail";
    tail.position = {{0, {9, 9, 9}}};
    clip->curves.push_back(tail);
    animator->controller = Controller({State("Run", clip)});
    LogCapture log;
    Step(0.1f);
    Step(0.1f);
    // Two frames have run by now: the missing bone is reported once and not on every update.
    ASSERT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains("clip 'run' animates 'Hips/Tail', which 'Model' lacks"));
    EXPECT_FLOAT_EQ(HipsX(), 3);
}

TEST_F(AnimatorTest, StateInfoReportsHashesTimeLengthAndSpeed) {
    animator->controller = Controller(
        {State("Idle", ConstantClip("i", "Hips", 0, 1)), State("Run", ConstantClip("r", "Hips", 0, 2), true, 2)});
    // Starts at a quarter of the clip. The next step adds one clip second of two, or 0.5, so the
    // normalised time becomes 0.75.
    animator->Play(Animator::StringToHash("Run"), 0, 0.25f);
    Step(0.5f); // half a second at speed 2 is one clip second
    const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.shortNameHash, Animator::StringToHash("Run"));
    EXPECT_EQ(info.fullPathHash, Animator::StringToHash("Base Layer.Run"));
    EXPECT_NEAR(info.normalizedTime, 0.75f, 1e-5f);
    // The reported length is the playing time with speed applied, 2 s / 2 = 1 s, not the clip's
    // own 2 s.
    EXPECT_FLOAT_EQ(info.length, 1.0f);
    EXPECT_FLOAT_EQ(info.speed, 2.0f);
    // Play of the playing state without a time goes on; with a time it restarts there.
    animator->Play(Animator::StringToHash("Run"));
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f, 1e-5f);
    animator->Play("Run", 0, 0);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f, 1e-5f);
}

TEST_F(AnimatorTest, TheSystemAdvancesEnabledAnimatorsBySpeed) {
    animator->controller = Controller({State("Run", ConstantClip("r", "Hips", 0, 10))});
    animator->speed = 0.5f;
    // Runs through the engine's frames instead of Step, as it is the system's update being tested.
    // One second at speed 0.5 is 0.5 s of a 10 s clip, hence 0.05; once disabled, the animator
    // stays there.
    engine.RunFrames(60); // one second
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.05f, 1e-3f);
    animator->SetEnabled(false);
    engine.RunFrames(60);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.05f, 1e-3f);
}

TEST_F(AnimatorTest, HigherLayersBlendOverTheBaseByWeight) {
    auto ctrl = Controller({State("Base", ConstantClip("b", "Hips", 0, 1))});
    AnimatorLayer upper;
    upper.name = "Upper";
    // At half weight the upper layer moves Hips halfway from the base's 0 to its own 10, so 5. At
    // weight 1, set later on the animator, it replaces the base pose entirely.
    upper.weight = 0.5f;
    upper.states.push_back(State("Wave", ConstantClip("w", "Hips", 10, 1)));
    ctrl->layers.push_back(upper);
    animator->controller = ctrl;
    Step(0.1f);
    EXPECT_NEAR(HipsX(), 5, 1e-4f);
    animator->SetLayerWeight(1, 1);
    Step(0.1f);
    EXPECT_NEAR(HipsX(), 10, 1e-4f);
}

TEST_F(AnimatorTest, ControllerAndClipsLoadFromContent) {
    test::TempDir temp;
    const std::filesystem::path dir = temp.Path();
    std::ofstream(dir / "Wave.asset.json") << R"({"type": "AnimationClip", "fields": {
        "length": 1,
        "curves": [{"path": "Hips", "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [4, 0, 0]}],
                    "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 90, 0]}]}],
        "events": [{"time": 0.5, "functionName": "Hit"}]}})";
    std::ofstream(dir / "Runner.asset.json") << R"({"type": "AnimatorController", "fields": {
        "layers": [{"name": "Base Layer", "defaultState": "Wave",
                    "states": [{"name": "Idle"}, {"name": "Wave", "clip": "Wave", "speed": 1, "loop": false}]}]}})";
    // The folder must be a catalogue root before the controller is looked up by name. "Runner" and
    // the "Wave" clip inside it are matched to the files written above.
    engine.System<AssetCatalogue>().AddRoot(dir.string());
    animator->controller = AssetRef<AnimatorController>("Runner");
    auto& counter = model->AddComponent<EventCounter>();
    // Wave plays although Idle is listed first, because defaultState names it. The step stops
    // exactly on the event's time, which still fires it; the rotation keys are angles in degrees,
    // so halfway to 90 is 45.
    Step(0.5f);
    EXPECT_NEAR(HipsX(), 2, 1e-4f);
    EXPECT_NEAR(glm::degrees(glm::angle(hips->LocalRotation())), 45, 1e-2f);
    EXPECT_EQ(counter.hit, 1);
}

TEST_F(AnimatorTest, ExitTimeTransitionsReturnAnAttackToTheRun) {
    AnimatorState attack = State("Attack", ConstantClip("t", "Hips", 10, 0.5f), false);
    AnimatorTransition back;
    back.destination = "Run";
    // Exit time is a fraction of the state's length, so 1 means the end of the 0.5 s attack. With
    // fixedDuration set, the 0.2 below is in seconds.
    back.exitTime = 1;
    back.duration = 0.2f;
    back.fixedDuration = true;
    attack.transitions.push_back(back);
    animator->controller = Controller({State("Run", ConstantClip("r", "Hips", 0, 1)), attack});
    Step(0.1f);
    animator->CrossFade(Animator::StringToHash("Attack"), 0, 0);
    // A fade of zero length switches at once, so no transition is running here, and 0.45 s is
    // still short of the attack's end.
    Step(0.45f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Attack"));
    EXPECT_FALSE(animator->IsInTransition(0));
    Step(0.1f); // passes the attack's end: the fade back begins
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Run"));
    // Longer than the 0.2 s fade, so Run has taken over completely and x is back at 0.
    Step(0.25f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Run"));
    EXPECT_FLOAT_EQ(HipsX(), 0);
}

TEST_F(AnimatorTest, TriggersAndConditionsChooseTransitionsAndTriggersAreSpent) {
    auto ctrl =
        Controller({State("Idle", ConstantClip("i", "Hips", 0, 1)), State("Jump", ConstantClip("j", "Hips", 5, 1)),
                    State("Fast", ConstantClip("f", "Hips", 9, 1))});
    ctrl->parameters = {{"Jump", "Trigger", 0}, {"Speed", "Float", 0}};
    AnimatorTransition jump;
    jump.destination = "Jump";
    jump.hasExitTime = false;
    jump.duration = 0;
    jump.conditions = {{"Jump", "If", 0}};
    AnimatorTransition fast;
    fast.destination = "Fast";
    fast.hasExitTime = false;
    fast.duration = 0;
    fast.conditions = {{"Speed", "Greater", 2}};
    // Both transitions leave Idle, while the one set on states[1] below leaves Jump. Fast cannot
    // be reached from Jump, so the test has to land in Idle before it raises Speed to 3.
    ctrl->layers[0].states[0].transitions = {jump, fast};
    AnimatorTransition land;
    land.destination = "Idle";
    land.hasExitTime = false;
    land.duration = 0;
    land.conditions = {{"Speed", "Less", 1}};
    ctrl->layers[0].states[1].transitions = {land};
    animator->controller = ctrl;
    // Lies between the two thresholds: not greater than 2 and not less than 1.
    animator->SetFloat("Speed", 1.5f); // neither fast nor landing
    Step(0.1f);
    EXPECT_FLOAT_EQ(HipsX(), 0);
    animator->SetTrigger("Jump");
    // Each parameter change gets two steps before the state is read, so the checks do not depend
    // on which of the two frames completes the switch.
    Step(0.1f);
    Step(0.1f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Jump"));
    EXPECT_FALSE(animator->GetBool("Jump")); // spent by the transition
    animator->SetFloat("Speed", 0.5f);
    Step(0.1f);
    Step(0.1f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    animator->SetFloat("Speed", 3);
    Step(0.1f);
    Step(0.1f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Fast"));
    EXPECT_FLOAT_EQ(HipsX(), 9);
    LogCapture log;
    // Setting an undeclared parameter is reported in the log, and the call returns normally.
    animator->SetBool("Missing", true);
    EXPECT_TRUE(log.Contains("has no parameter with id"));
}

} // namespace

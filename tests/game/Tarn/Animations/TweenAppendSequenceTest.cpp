/*
 * Checks how TweenAppendSequence turns declared groups of steps into running tweens. Each fixture
 * test builds steps with MakeStep and Group, puts them on an inactive object through Make,
 * activates it, runs frames and reads the pose back. The order matters: the component takes its
 * declarations and rest pose at the first activation, so fields and starting pose are set before
 * it. In appearance mode a build follows one frame after each enable, while a scripted component
 * waits for a play call. The tests at the end load declarations from JSON instead and check what
 * is reported at load.
 */
#include <cmath>
#include <memory>

#include "GameTestEngine.h"
#include "Tarn/Animations/TweenAppendSequence.h"
#include "TestEngine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/io/AssetCatalogue.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using Tarn::Animations::AnimationSettingsObject;
using Tarn::Animations::AnimationsSimultanious;
using Tarn::Animations::AnimTypes;
using Tarn::Animations::TweenAppendSequence;
using Step = Tarn::Animations::Animations;

namespace {

// Seconds converts with this rate, so the timings below hold only while the test engine advances
// 1/60 s per frame.
constexpr int kFps = 60;

// Linear easing keeps values in mid-play easy to work out: a move from 0 to 4 over 1 s stands at 1
// after 0.25 s. Loop and colour fields keep their defaults unless a test sets them.
Step MakeStep(AnimTypes type, engine::Vec3 change, float duration, float delay = 0, bool incremental = false) {
    Step s;
    s.animType = type;
    s.Ease = engine::Ease::Linear;
    s.changeVector = change;
    s.duration = duration;
    s.delay = delay;
    s.isIncrimental = incremental;
    return s;
}

// A start scale of zero means the group has none of its own, so a play begins from the rest scale.
AnimationsSimultanious Group(std::vector<Step> steps, engine::Vec3 startScale = engine::Vec3(0)) {
    AnimationsSimultanious g;
    g.animationsSimultanious = std::move(steps);
    g.startScale = startScale;
    return g;
}

// The dot product of two unit quaternions is the cosine of half the angle between them. The
// absolute value is needed because q and -q are the same rotation, and the cap at 1 because
// rounding could push the product just above it, where acos gives NaN. A dot of 0.7071 comes out
// as 90 degrees.
float Angle(const engine::Quat& a, const engine::Quat& b) {
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::fabs(glm::dot(a, b)))));
}

// An engine with tweening on; components are made on scene objects (or interface elements)
// that start inactive so their declaration is set before creation.
struct Tweening : ::testing::Test {
    GameTestEngine e{GameTestSettings()};
    // The engine member is already built when this body runs, and tweening is on before a test
    // adds its first component.
    Tweening() { engine::Tweens::Init(true, true); }

    // Call this while the object is still inactive, since the fields are written after
    // AddComponent. The default click declaration is switched off because a component that wants
    // one and has none is reported as an error. With scripted false the component plays on enable.
    TweenAppendSequence& Make(engine::SceneObject& object, std::vector<AnimationsSimultanious> groups,
                              bool scripted = false) {
        auto& t = object.AddComponent<TweenAppendSequence>();
        t._useDefaultClickAnim = false;
        t._animationsSequence = std::move(groups);
        t.controlableByScript = scripted;
        return t;
    }
    engine::SceneObject& Object(const char* name) {
        auto& o = e.CreateObject(name);
        o.SetActive(false);
        return o;
    }
    // Rounds to whole frames, so 0.25 s is 15 frames and a product that lands just below a whole
    // number does not lose one.
    void Seconds(float s) { e.RunFrames(static_cast<int>(std::lround(s * kFps))); }
};

TEST_F(Tweening, GroupsJoinedTogetherStartApartByTheirDelays) {
    auto& o = Object("Prop");
    Make(o, {Group({MakeStep(AnimTypes::movement, {10, 0, 0}, 1, 0)}),
             Group({MakeStep(AnimTypes::scale, {3, 3, 3}, 1, 0.5f)})});
    o.SetActive(true);
    // -1 stands for a part that has not changed yet. The loop gives up after 2 s, and the asserts
    // below then catch a part that never started.
    int moved = -1, scaled = -1;
    for (int frame = 1; frame <= 2 * kFps && (moved < 0 || scaled < 0); ++frame) {
        e.RunFrames(1);
        if (moved < 0 && o.LocalPosition().x > 0) moved = frame;
        if (scaled < 0 && o.LocalScale().x > 1) scaled = frame;
    }
    ASSERT_GT(moved, 0);
    ASSERT_GT(scaled, 0);
    // Taking the difference cancels out the frame on which the build happened. Half a second is 30
    // frames; if the second group waited for the first group's 1 s move to end, the gap would be
    // about 90.
    EXPECT_NEAR(scaled - moved, kFps / 2, 1) << "0.5 s apart";
}

// An incremental step stores its progress in its own changeVector: each play turns to the current
// value and then adds the increment to it.
TEST_F(Tweening, AnIncrementalRotationGoesOneIncrementFurtherEachBuild) {
    auto& o = Object("Wheel");
    auto& t = Make(o, {Group({MakeStep(AnimTypes::rotation, {0, 0, 90}, 0.25f, 0, true)})}, true);
    o.SetActive(true);
    for (float expected : {90.0f, 180.0f, 270.0f}) {
        t.PlayAnim();
        // Twice the step's 0.25 s, so each turn has ended before the next play begins.
        Seconds(0.5f);
        EXPECT_NEAR(Angle(o.LocalRotation(), engine::QuatFromEuler({0, 0, expected})), 0, 0.5f) << expected;
    }
    // The field already holds the target of a fourth play: 90 at the start plus 90 for each of
    // three plays.
    EXPECT_EQ(t.AnimationsSequence()[0].animationsSimultanious[0].changeVector, engine::Vec3(0, 0, 360));
}

TEST_F(Tweening, ARestartStepReplaysTheAppearanceFromTheRestPoseAfterDelayPlusDuration) {
    auto& o = Object("Pulse");
    // Set before activation so that x = 1 becomes the rest pose; the move's target of 5 is
    // absolute, not an offset from it.
    o.SetLocalPosition({1, 0, 0});
    Step restart = MakeStep(AnimTypes::restartAnim, {}, 2, 1); // replays 3 s after each build
    Step later = MakeStep(AnimTypes::restartAnim, {}, 0, 4);   // stopped by the first restart each time
    Make(o, {Group({MakeStep(AnimTypes::movement, {5, 0, 0}, 0.5f), restart, later})});
    o.SetActive(true);
    e.RunFrames(1); // the build: the routine step after the enable
    for (int cycle = 0; cycle < 3; ++cycle) {
        SCOPED_TRACE(cycle);
        // 2.9 s is 174 frames and the next 0.1 s is 6, which lands on frame 180, exactly 3 s after
        // the build.
        Seconds(2.9f);
        EXPECT_FLOAT_EQ(o.LocalPosition().x, 5) << "played to its end before the restart";
        Seconds(0.1f);
        EXPECT_FLOAT_EQ(o.LocalPosition().x, 1) << "back at the rest pose at 3 s";
        e.RunFrames(1); // the next build
    }
    // The previous build's 4 s mark falls 59 frames into this build, and 1.2 s is 72 frames, so
    // the wait passes it. Had that restart survived, the 30-frame move would have begun again only
    // about 12 frames ago and x would still be short of 5.
    Seconds(1.2f);
    EXPECT_FLOAT_EQ(o.LocalPosition().x, 5) << "the 4 s restart never fires: each restart stops it";
}

TEST_F(Tweening, AOneGroupPlayStartsFromTheGroupsStartScaleWhenItHasOne) {
    struct Case {
        engine::Vec3 startScale;
        float scaleRightAfterPlay;
    } cases[] = {{engine::Vec3(0), 1.0f}, {engine::Vec3(0.5f), 0.5f}};
    for (const Case& c : cases) {
        auto& o = Object("Item");
        auto& t = Make(o, {Group({MakeStep(AnimTypes::scale, {2, 2, 2}, 1)}, c.startScale)}, true);
        // Without this flag a scripted play leaves the scale as it finds it, and the 1.7 set below
        // would remain.
        t.hasScale = true;
        o.SetActive(true);
        o.SetLocalScale(engine::Vec3(1.7f)); // off its rest scale: the play resets it first
        t.PlayAnim(0);
        // Read before a frame runs, so this is the starting value and not a tweened one. The rest
        // scale is 1, taken at activation.
        EXPECT_FLOAT_EQ(o.LocalScale().x, c.scaleRightAfterPlay) << c.startScale.x;
        // Both cases end at 2, because the change vector is the scale to reach whatever the start.
        Seconds(1.1f);
        EXPECT_FLOAT_EQ(o.LocalScale().x, 2);
    }
}

// The three flags choose which parts of the pose a scripted play puts back before its tweens
// begin; an unflagged part continues from where it is.
TEST_F(Tweening, ScriptedPlaysResetOnlyTheFlaggedPartsOfThePose) {
    struct Case {
        bool flags;
        engine::Vec3 positionAfterPlay;
    } cases[] = {{false, {3, 0, 0}}, {true, {0, 0, 0}}};
    for (const Case& c : cases) {
        auto& o = Object("Item");
        // The half-second delay keeps the tween from touching the position, so the checks right
        // after PlayAnim see only the reset.
        auto& t = Make(o, {Group({MakeStep(AnimTypes::movement, {0, 4, 0}, 1, 0.5f)})}, true);
        t.hasMovement = t.hasScale = t.hasRotation = c.flags;
        o.SetActive(true);
        // These changes come after activation, so the rest pose stays at the origin with scale 1
        // and no rotation, and each part now differs from it.
        o.SetLocalPosition({3, 0, 0});
        o.SetLocalScale(engine::Vec3(2));
        o.SetLocalEulerAngles({0, 45, 0});
        t.PlayAnim();
        EXPECT_EQ(o.LocalPosition(), c.positionAfterPlay) << c.flags;
        EXPECT_FLOAT_EQ(o.LocalScale().x, c.flags ? 1 : 2);
        EXPECT_NEAR(Angle(o.LocalRotation(), engine::QuatFromEuler({0, c.flags ? 0.0f : 45.0f, 0})), 0, 0.1f);
    }
}

TEST_F(Tweening, StopAnimReplaysEveryGroupAndScriptedCallsDoNothingInAppearanceMode) {
    auto& scripted = Object("Scripted");
    auto& s =
        Make(scripted,
             {Group({MakeStep(AnimTypes::movement, {1, 0, 0}, 1)}), Group({MakeStep(AnimTypes::scale, {2, 2, 2}, 1)})},
             true);
    scripted.SetActive(true);
    // Long enough for an appearance build to have happened, and short enough that its 1 s steps
    // would still be running.
    Seconds(0.5f);
    EXPECT_FALSE(engine::Tweens::IsTweening(scripted)) << "nothing plays on enable in scripted mode";
    // In scripted mode this call starts a play of all groups, which is why both the move and the
    // scale reach their targets below.
    s.StopAnim();
    Seconds(1.1f);
    EXPECT_FLOAT_EQ(scripted.LocalPosition().x, 1);
    EXPECT_FLOAT_EQ(scripted.LocalScale().x, 2);

    auto& appearing = Object("Appearing");
    auto& a = Make(appearing, {Group({MakeStep(AnimTypes::movement, {1, 0, 0}, 0.1f)})});
    appearing.SetActive(true);
    Seconds(0.5f);
    // 7 is neither the rest position 0 nor the target 1, so a reset or a replay by one of the
    // three calls would show.
    appearing.SetLocalPosition({7, 0, 0});
    a.PlayAnim();
    a.PlayAnim(0);
    a.StopAnim();
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(appearing.LocalPosition().x, 7);
}

TEST_F(Tweening, ClickGroupStepsNeverGrow) {
    auto& o = Object("Button");
    auto& t = Make(o, {});
    // The step is marked incremental on purpose. Click steps ignore the mark, so each click ends
    // at 1.2 and the declared vector stays as written, unlike the rotation steps of a played
    // group.
    t._clickAnim = Group({MakeStep(AnimTypes::scale, {1.2f, 1.2f, 1}, 0.1f, 0, true)});
    o.SetActive(true);
    for (int i = 0; i < 3; ++i) {
        t.ClickAnim();
        Seconds(0.2f);
        EXPECT_FLOAT_EQ(o.LocalScale().x, 1.2f);
    }
    EXPECT_EQ(t.ClickGroup().animationsSimultanious[0].changeVector, engine::Vec3(1.2f, 1.2f, 1));
}

// A restart step takes effect when the whole sequence is played, but not when its group is played
// alone by index.
TEST_F(Tweening, AOneGroupPlayIgnoresRestartSteps) {
    struct Case {
        bool oneGroup;
        bool restarted;
    } cases[] = {{false, true}, {true, false}};
    for (const Case& c : cases) {
        auto& o = Object("Item");
        auto& t = Make(o,
                       {Group({MakeStep(AnimTypes::movement, {1, 0, 0}, 0.1f),
                               MakeStep(AnimTypes::restartAnim, {}, 0.25f, 0.25f)})},
                       true);
        o.SetActive(true);
        c.oneGroup ? t.PlayAnim(0) : t.PlayAnim();
        // A pending restart runs the enable steps, which replay an appearance-mode component.
        t.controlableByScript = false;
        // The restart is due at 0.25 + 0.25 = 0.5 s, between this wait and the end of the next one
        // at 0.55 s. The move ended at 0.1 s, so only a restart can take x away from 9.
        Seconds(0.45f);
        o.SetLocalPosition({9, 0, 0});
        Seconds(0.1f);
        EXPECT_EQ(o.LocalPosition().x == 9, !c.restarted) << c.oneGroup;
    }
}

// The steps are not copied per component, so an incremental play through one component changes
// what the next one plays.
TEST_F(Tweening, ComponentsOnOneSettingsAssetShareItsIncrementalSteps) {
    auto asset = std::make_shared<AnimationSettingsObject>();
    asset->_animationsSequence = {Group({MakeStep(AnimTypes::rotation, {0, 0, 90}, 0.25f, 0, true)})};
    auto& a = Object("A");
    auto& b = Object("B");
    for (auto* o : {&a, &b}) {
        auto& t = Make(*o, {}, true);
        t._useViaObjectAnim = true;
        t._animationViaObject = engine::AssetRef<AnimationSettingsObject>(asset);
    }
    a.SetActive(true);
    b.SetActive(true);
    // The order decides the targets: A turns to 90 and leaves 180 in the asset, then B turns to
    // 180 and leaves 270.
    a.GetComponent<TweenAppendSequence>()->PlayAnim();
    b.GetComponent<TweenAppendSequence>()->PlayAnim();
    Seconds(0.5f);
    EXPECT_NEAR(Angle(a.LocalRotation(), engine::QuatFromEuler({0, 0, 90})), 0, 0.5f);
    EXPECT_NEAR(Angle(b.LocalRotation(), engine::QuatFromEuler({0, 0, 180})), 0, 0.5f) << "A's play advanced it";
    EXPECT_EQ(asset->_animationsSequence[0].animationsSimultanious[0].changeVector, engine::Vec3(0, 0, 270));
}

TEST_F(Tweening, AOneGroupPlayOutsideTheGroupsWarnsAndPlaysNothing) {
    auto& o = Object("Item");
    auto& t = Make(o, {Group({MakeStep(AnimTypes::scale, {2, 2, 2}, 1)})}, true);
    t.hasScale = true;
    o.SetActive(true);
    // Neither the rest scale 1 nor the target 2, so a reset as well as a tween would be noticed.
    o.SetLocalScale(engine::Vec3(1.5f));
    engine::LogCapture log;
    // One index on each side of the only valid one, 0; each call gives a warning of its own.
    for (int n : {-1, 1}) t.PlayAnim(n);
    Seconds(0.2f);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
    EXPECT_TRUE(log.Contains("TweenAppendSequence 'Item': PlayAnim(1) asks for a group it lacks"));
    EXPECT_FLOAT_EQ(o.LocalScale().x, 1.5f) << "no reset, no tween";
}

TEST_F(Tweening, ColourStepsRecolourAnInterfaceImageAndAreSkippedOnSceneObjects) {
    auto& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& panel = Object("Panel");
    panel.SetParent(&canvas);
    // With a RectTransform the component treats the panel as an interface element, so movement
    // steps drive anchoredPosition.
    auto& rect = panel.AddComponent<engine::RectTransform>();
    rect.anchoredPosition = {40, 50};
    auto& image = panel.AddComponent<engine::Image>();
    // The change vector stays empty because a colour step runs from startColor to endColor.
    Step fade = MakeStep(AnimTypes::color, {}, 1);
    fade.startColor = {1, 1, 1, 0};
    fade.endColor = {1, 1, 1, 1};
    auto& t = Make(panel, {Group({fade, MakeStep(AnimTypes::movement, {0, 300, 0}, 1)})});
    panel.SetActive(true);
    EXPECT_FALSE(t.IsTransform());
    e.RunFrames(1);
    EXPECT_FLOAT_EQ(image.color.a, 0) << "the start colour is set at once";
    Seconds(0.5f);
    EXPECT_NEAR(image.color.a, 0.5f, 0.02f);
    // Halfway from 50 to 300 is 50 + 0.5 * 250 = 175. The tolerance of 4 is roughly one frame of
    // travel, 250 / 60.
    EXPECT_NEAR(rect.anchoredPosition.y, 175, 4) << "anchored position, not the local one";
    panel.SetActive(false); // disabling completes the sequence
    EXPECT_FLOAT_EQ(image.color.a, 1);
    EXPECT_EQ(rect.anchoredPosition, engine::Vec2(0, 300));
    panel.SetActive(true); // back to the rest pose and played again
    // No frame has run since the enable, so the rest pose is visible before the new build starts
    // moving it.
    EXPECT_EQ(rect.anchoredPosition, engine::Vec2(40, 50));

    auto& prop = Object("Prop");
    // The same colour step on a plain scene object is its only step; once skipped, nothing is left
    // to tween, and no warning is logged.
    auto& p = Make(prop, {Group({fade})});
    prop.SetActive(true);
    engine::LogCapture log;
    Seconds(0.2f);
    EXPECT_TRUE(p.IsTransform());
    EXPECT_FALSE(engine::Tweens::IsTweening(prop));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
}

// A step that never finishes must neither hold back the finite steps beside it nor prevent the
// sequence from being completed on disable.
TEST_F(Tweening, AnEndlessStepLoopsAndTheOtherStepsOfItsBuildPlay) {
    auto& o = Object("Beacon");
    Step pulse = MakeStep(AnimTypes::scale, {2, 2, 2}, 0.5f);
    // -1 asks for endless loops; with Yoyo each loop runs the opposite way from the one before.
    pulse.loopsAmoungt = -1;
    pulse.loopType = engine::LoopType::Yoyo;
    auto& t = Make(o, {Group({pulse, MakeStep(AnimTypes::movement, {4, 0, 0}, 1)})});
    // The second round proves that a sequence completed in mid-loop can be built again from the
    // rest pose.
    for (int enable = 0; enable < 2; ++enable) {
        SCOPED_TRACE(enable);
        o.SetActive(true);
        e.RunFrames(1); // the build
        EXPECT_FLOAT_EQ(o.LocalPosition().x, 0) << "each enable starts over from the rest pose";
        // A quarter second in, the 0.5 s pulse is halfway from 1 to 2 and the 1 s move has done a
        // quarter of 4.
        Seconds(0.25f);
        EXPECT_NEAR(o.LocalScale().x, 1.5f, 0.05f);
        EXPECT_NEAR(o.LocalPosition().x, 1, 0.05f);
        Seconds(0.5f); // the pulse on its way back, the move on
        EXPECT_NEAR(o.LocalScale().x, 1.5f, 0.05f);
        EXPECT_NEAR(o.LocalPosition().x, 3, 0.05f);
        // 1.75 s since the build: the move is over, so the tween still running can only be the
        // pulse.
        Seconds(1);
        EXPECT_FLOAT_EQ(o.LocalPosition().x, 4);
        EXPECT_TRUE(engine::Tweens::IsTweening(o)) << "the pulse goes on";
        o.SetActive(false); // completes the sequence: the pulse ends its loop
        EXPECT_TRUE(t.Seq().IsComplete());
    }
}

// A component on an object that was never active has not taken its rest pose yet.
TEST_F(Tweening, ACopyOfAnInactiveTemplateInstantiatesAndTakesItsOwnRestPose) {
    auto& original = Object("Template");
    // The template has 30 degrees and the copy gets 60, so a rest pose carried over from the
    // template would show in the last angle check.
    original.SetLocalEulerAngles({0, 30, 0});
    Make(original, {Group({MakeStep(AnimTypes::scale, {2, 2, 2}, 0.5f)})});
    engine::LogCapture log;
    engine::SceneObject* copy = engine::Instantiate(original);
    ASSERT_NE(copy, nullptr) << testing::PrintToString(log.Lines());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    copy->SetLocalEulerAngles({0, 60, 0});
    copy->SetActive(true);
    Seconds(1);
    EXPECT_FLOAT_EQ(copy->LocalScale().x, 2);
    copy->SetActive(false);
    copy->SetActive(true); // back to the rest pose the copy took when it was first active
    EXPECT_NEAR(Angle(copy->LocalRotation(), engine::QuatFromEuler({0, 60, 0})), 0, 0.1f);
    EXPECT_FLOAT_EQ(copy->LocalScale().x, 1);
}

// A play asked for before the component has a rest pose is kept until activation. Resetting at
// once would write a pose that was never taken.
TEST_F(Tweening, APlayBeforeTheFirstActivationWaitsForItAndKeepsTheObjectsPose) {
    struct Case {
        const char* name;
        bool oneGroup;
    } cases[] = {{"PlayAnim(0)", true}, {"PlayAnim()", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& o = Object("PickUp");
        o.SetLocalPosition({3, 1, 0});
        o.SetLocalEulerAngles({0, 45, 0});
        auto& t = Make(o, {Group({MakeStep(AnimTypes::scale, {2, 2, 2}, 0.5f)})}, true);
        // All parts are flagged for reset, so the object keeps its place and angle only if the
        // waiting play uses the rest pose taken at activation.
        t.hasScale = t.hasMovement = t.hasRotation = true;
        c.oneGroup ? t.PlayAnim(0) : t.PlayAnim();
        EXPECT_FLOAT_EQ(o.LocalScale().x, 1) << "nothing is written before the rest pose is taken";
        o.SetActive(true);
        Seconds(1);
        EXPECT_FLOAT_EQ(o.LocalScale().x, 2) << "the play waited for the activation";
        EXPECT_EQ(o.LocalPosition(), engine::Vec3(3, 1, 0));
        EXPECT_NEAR(Angle(o.LocalRotation(), engine::QuatFromEuler({0, 45, 0})), 0, 0.1f);
        // The scale stands at 2 here, and the value is read before a frame runs, so 1 can only
        // come from the reset.
        t.PlayAnim(0); // the rest scale is the object's own, not zero
        EXPECT_FLOAT_EQ(o.LocalScale().x, 1);
    }
}

// The component keeps the declarations it took at creation: pointing its fields elsewhere (and
// the old assets going) leaves it playing them, never reading freed memory.
TEST_F(Tweening, DeclarationsReassignedAfterCreationAreKeptWhileTheComponentUsesThem) {
    auto played = std::make_shared<AnimationSettingsObject>();
    played->_animationsSequence = {Group({MakeStep(AnimTypes::scale, {2, 2, 2}, 0.25f)})};
    auto click = std::make_shared<AnimationSettingsObject>();
    click->_animationsSequence = {Group({MakeStep(AnimTypes::movement, {0, 5, 0}, 0.25f)})};
    auto& o = Object("Button");
    auto& t = Make(o, {}, true);
    t._useViaObjectAnim = true;
    t._animationViaObject = engine::AssetRef<AnimationSettingsObject>(played);
    t._useDefaultClickAnim = true;
    t._defaultClickAnim = engine::AssetRef<AnimationSettingsObject>(click);
    o.SetActive(true);
    // An empty asset: if the component followed its reassigned fields, the plays below would have
    // nothing to animate.
    auto other = std::make_shared<AnimationSettingsObject>();
    t._animationViaObject = engine::AssetRef<AnimationSettingsObject>(other);
    t._defaultClickAnim = engine::AssetRef<AnimationSettingsObject>(other);
    // Weak pointers watch the assets without keeping them alive. After the two resets below, only
    // the component can still own them.
    const std::weak_ptr<AnimationSettingsObject> playedGone = played, clickGone = click;
    played.reset();
    click.reset();
    EXPECT_FALSE(playedGone.expired()) << "the component holds what it plays";
    EXPECT_FALSE(clickGone.expired());
    t.PlayAnim(0);
    t.ClickAnim();
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(o.LocalScale().x, 2);
    EXPECT_FLOAT_EQ(o.LocalPosition().y, 5);
    engine::Engine::Current().DestroyNow(o);
    EXPECT_TRUE(playedGone.expired()) << "and lets it go with itself";
}

// Declarations are content: a settings asset read from its file, checked at load.
TEST(TweenDeclarations, UnknownStepEaseAndLoopKindsAreReportedAndFallBack) {
    // Declared before the engine, so it is destroyed after it and outlives the catalogue that
    // reads from it.
    test::TempDir dir;
    WriteIn(dir, "Pulse.asset.json", R"({"type": "AnimationSettingsObject", "fields": {"_animationsSequence": [
        {"animationsSimultanious": [
            {"animType": 9, "duration": 1},
            {"animType": 0, "Ease": 57, "loopType": 7, "loopsAmoungt": -1, "changeVector": [2, 2, 2], "duration": 1}]}]}})");
    GameTestEngine e(GameTestSettings(dir.Path()));
    engine::Tweens::Init(true, true);
    engine::LogCapture log;
    auto asset = e.System<engine::AssetCatalogue>().Get<AnimationSettingsObject>("Pulse");
    ASSERT_NE(asset, nullptr);
    EXPECT_TRUE(
        log.Contains("Pulse.asset.json: AnimationSettingsObject._animationsSequence[0].animationsSimultanious[0]"
                     ".animType: step kind 9 is not a step kind (0..4); the step is skipped"));
    EXPECT_TRUE(log.Contains("animationsSimultanious[1].Ease: ease 57 is not an ease kind"));
    EXPECT_TRUE(log.Contains("animationsSimultanious[1].loopType: loop kind 7 is not a loop kind"));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3u);
    // The unknown step keeps its place in the list, so the scale step is still at index 1.
    const Step& scale = asset->_animationsSequence[0].animationsSimultanious[1];
    EXPECT_EQ(scale.Ease, engine::Ease::Linear);
    // The unknown loop kind also replaces the authored -1 with a single run, so the step does not
    // loop for ever.
    EXPECT_EQ(scale.loopsAmoungt, 1);

    auto& o = e.CreateObject("Item");
    o.SetActive(false);
    auto& t = o.AddComponent<TweenAppendSequence>();
    t._useDefaultClickAnim = false;
    t._useViaObjectAnim = true;
    t._animationViaObject = engine::AssetRef<AnimationSettingsObject>("Pulse");
    o.SetActive(true);
    log.Clear();
    // One frame for the build and 30 for half of the 1 s step: 1 + 0.5 * (2 - 1) = 1.5.
    e.RunFrames(31);
    EXPECT_NEAR(o.LocalScale().x, 1.5f, 0.02f) << "linear, the unknown step skipped";
    // This makes 90 frames since the build; a second loop would still be under way here.
    e.RunFrames(60);
    EXPECT_FLOAT_EQ(o.LocalScale().x, 2) << "played once";
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
}

// Missing declarations are errors at load, each naming the scene file, object and field, so
// playing the scene adds no warnings.
TEST(TweenDeclarations, TheValidateHookReportsMissingDeclarationsAndColourStepsWithoutAnImage) {
    test::TempDir dir;
    WriteIn(dir, "Fade.asset.json", R"({"type": "AnimationSettingsObject", "fields": {"_animationsSequence": [
        {"animationsSimultanious": [{"animType": 2, "duration": 1}]}]}})");
    // Three errors are expected: NoClick lacks both its click and its sequence declaration, Label
    // has a RectTransform but no Image for the colour step, and Prop is a plain scene object,
    // which adds none.
    WriteIn(dir, "Broken.scene.json", R"({"objects": [
        {"name": "NoClick", "components": [{"type": "TweenAppendSequence", "fields": {"_useViaObjectAnim": true}}]},
        {"name": "Label", "components": [{"type": "RectTransform"},
            {"type": "TweenAppendSequence", "fields": {"_useDefaultClickAnim": false, "_useViaObjectAnim": true,
                                                       "_animationViaObject": "Fade"}}]},
        {"name": "Prop", "components": [
            {"type": "TweenAppendSequence", "fields": {"_useDefaultClickAnim": false, "_useViaObjectAnim": true,
                                                       "_animationViaObject": "Fade"}}]}]})");
    GameTestEngine e(GameTestSettings(dir.Path()));
    engine::Tweens::Init(true, true);
    engine::LogCapture log;
    ASSERT_NE(e.Scenes().LoadScene("Broken"), nullptr);
    e.RunFrames(3);
    const std::string file = "Broken.scene.json: object '";
    EXPECT_TRUE(log.Contains(file + "NoClick': TweenAppendSequence._defaultClickAnim: no click declaration set"));
    EXPECT_TRUE(log.Contains(file + "NoClick': TweenAppendSequence._animationViaObject: no declaration set"));
    EXPECT_TRUE(log.Contains(file + "Label': TweenAppendSequence._animationViaObject: a colour step on an element "
                                    "without an Image"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3u) << "a scene object skips colour steps quietly";
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u) << "reported once, at load";
}

} // namespace

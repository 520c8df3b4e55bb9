/*
 * Steps a PlayableDirector frame by frame and checks its clock, its notifications, its bindings
 * and the tracks it drives. The fixture holds one empty timeline; a test typically adds tracks and
 * clips, gets a director from MakeDirector, binds targets by track name, calls Play and runs
 * frames. Thirty frames are half a second, so expected times are frame counts divided by 60.
 * MoveTrack is a custom track type: its MoveAsset creates a MoveBehaviour that moves the bound
 * PathCart and records what it was given in the fixture's Seen. Receiver and Stopper take the
 * signals.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestEngine.h"
#include "TestSupport.h"
#include "engine/animation/Animator.h"
#include "engine/camerarig/CameraBrain.h"
#include "engine/camerarig/PathCart.h"
#include "engine/camerarig/VirtualCamera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/AssetCatalogue.h"
#include "engine/timeline/PlayableDirector.h"
#include "engine/timeline/TimelineTrackTypes.h"
#include "timeline/BuiltinClips.h"

using namespace engine;

namespace {

// A custom track in the way the game writes one: the clip moves a bound cart from one position to
// another over the clip, and records what the behaviour saw.
struct Seen {
    // The value -1 means that no frame has been recorded yet.
    double localTime = -1;
    double duration = -1;
    Object* bound = nullptr;
    int frames = 0, plays = 0, pauses = 0;
};

class MoveBehaviour final : public TimelineBehaviour {
public:
    float from = 0, to = 0;
    Seen* seen = nullptr;
    void OnBehaviourPlay(TimelineClipInstance&, const TimelineFrameInfo&) override { ++seen->plays; }
    void OnBehaviourPause(TimelineClipInstance&, const TimelineFrameInfo&) override { ++seen->pauses; }
    // Records first and casts afterwards, so seen.frames counts calls even when the bound object
    // is null or not a cart. A test can then tell a skipped track from one that was run with the
    // wrong target.
    void ProcessFrame(TimelineClipInstance& clip, const TimelineFrameInfo&, Object* bound) override {
        seen->localTime = clip.LocalTime();
        seen->duration = clip.Duration();
        seen->bound = bound;
        ++seen->frames;
        auto* cart = dynamic_cast<PathCart*>(bound);
        if (!cart) return;
        // Fraction of the clip that has played, 0 at its start and 1 at its end; the clip's
        // duration must not be zero. Going from 2 to 10, half-way gives 6.
        const float t = static_cast<float>(clip.LocalTime() / clip.Duration());
        cart->position = Lerp(from, to, t);
    }
};

class MoveAsset final : public TimelineClipAsset {
public:
    float sourcePosition = 0, destinationPosition = 0;
    // Static because the clip's asset is made by the track type, not by the test, which leaves no
    // place to hand over a pointer. It must be set before CreatePlayable copies it into a
    // behaviour.
    static inline Seen* seen = nullptr;
    // These names are the keys a clip carries in content, next to its start and duration.
    void Fields(FieldVisitor& f) override {
        f("sourcePosition", sourcePosition);
        f("destinationPosition", destinationPosition);
    }
    std::unique_ptr<TimelineBehaviour> CreatePlayable(TimelineGraph&, SceneObject&) override {
        // The positions are copied into the behaviour, so a later edit of the asset does not reach
        // a behaviour that already exists.
        auto b = std::make_unique<MoveBehaviour>();
        b->from = sourcePosition;
        b->to = destinationPosition;
        b->seen = seen;
        return b;
    }
};

// Receives signals by name.
class Receiver final : public Component {
public:
    // Markers use this registered name, not the class name: "SignalReceiver.Cut" names type and
    // method, while "Cut" names the method alone.
    static constexpr std::string_view RegisteredName = "SignalReceiver";
    int cuts = 0;
    std::string lastArgument;
    void Methods(MethodList& m) override {
        m.Add("Cut", [this] { ++cuts; });
        m.Add("Say", [this](const std::string& a) { lastArgument = a; });
    }
};

class PlayableDirectorTest : public ::testing::Test {
protected:
    PlayableDirectorTest() {
        RegisterModules(AllModules());
        // Ties the track type name to its clip asset and to the component it needs. The last text
        // is the wording that the warning about a wrong binding ends with.
        TimelineTrackTypes::RegisterCustom<MoveAsset, PathCart>("MoveTrack", "a PathCart");
        // Set again for every test, since each test has a new fixture and therefore a new Seen.
        MoveAsset::seen = &seen;
        Assemble(engine, {animation::Module(), camerarig::Module(), timeline::Module()});
        timeline = std::make_shared<TimelineAsset>();
        AssetCatalogue::Stamp(*timeline, "Cutscene", "");
        directorObject = &engine.CreateObject("Cutscene");
    }
    PlayableDirector& MakeDirector(DirectorWrapMode wrap = DirectorWrapMode::None) {
        auto& d = directorObject->AddComponent<PlayableDirector>();
        // Off, so that time starts with the test's own call to Play and frames run before it do
        // not count.
        d.playOnAwake = false;
        d.wrapMode = wrap;
        d.playableAsset = AssetRef<TimelineAsset>(timeline);
        return d;
    }
    void Frames(int n) { engine.RunFrames(n); }

    TestEngine engine;
    Seen seen;
    std::shared_ptr<TimelineAsset> timeline;
    SceneObject* directorObject = nullptr;
};

TEST_F(PlayableDirectorTest, PauseAndResumeKeepTimeAndStoppedFiresOnce) {
    timeline->duration = 1.0;
    PlayableDirector& d = MakeDirector();
    int stops = 0;
    d.stopped.Add([&](PlayableDirector& who) {
        EXPECT_EQ(&who, &d);
        ++stops;
    });
    d.Play();
    Frames(30);
    EXPECT_NEAR(d.time(), 0.5, 1e-6);
    d.Pause();
    EXPECT_EQ(d.state(), PlayState::Paused);
    Frames(30);
    EXPECT_NEAR(d.time(), 0.5, 1e-6);
    d.Resume();
    // 59 frames played in all, about 0.983 s, so the end at 1 s is still ahead.
    Frames(29);
    EXPECT_EQ(stops, 0);
    Frames(5); // runs past the end: stops by itself, once
    EXPECT_EQ(stops, 1);
    // A director that has stopped by itself reports Paused too, so the state alone does not tell a
    // pause from a stop.
    EXPECT_EQ(d.state(), PlayState::Paused);
    Frames(30);
    d.Stop(); // already stopped: no second notification
    EXPECT_EQ(stops, 1);
    d.Play();
    Frames(3);
    d.Stop();
    EXPECT_EQ(stops, 2);
    EXPECT_NEAR(d.time(), 0.0, 1e-9);
}

TEST_F(PlayableDirectorTest, WrapModesHoldAndLoop) {
    timeline->duration = 0.5;
    PlayableDirector& d = MakeDirector(DirectorWrapMode::Hold);
    int stops = 0;
    d.stopped.Add([&](PlayableDirector&) { ++stops; });
    d.Play();
    // A full second on a timeline of half a second: the time stays at the end, the director still
    // counts as playing, and stopped does not fire.
    Frames(60);
    EXPECT_NEAR(d.time(), 0.5, 1e-9);
    EXPECT_TRUE(d.IsPlaying());
    // The mode is changed while the director plays and applies to the frames that follow.
    d.wrapMode = DirectorWrapMode::Loop;
    d.SetTime(0.4);
    Frames(12); // 0.2 s later: wrapped to 0.1
    EXPECT_NEAR(d.time(), 0.1, 1e-6);
    EXPECT_EQ(stops, 0);
}

TEST_F(PlayableDirectorTest, ALoopFiresTheSignalsOnBothSidesOfTheWrap) {
    auto& sig = timeline->AddTrack("Boss", "signal");
    sig.markers = {{0.05, "Cut", ""}, {0.45, "Cut", ""}};
    timeline->duration = 0.5;
    PlayableDirector& d = MakeDirector(DirectorWrapMode::Loop);
    auto& receiver = engine.CreateObject("Boss").AddComponent<Receiver>();
    d.SetGenericBinding("Boss", &receiver);
    d.Play();
    // Jumps over the marker at 0.05 without firing it; otherwise the count after the next frame
    // would be 3 rather than 2.
    d.SetTime(0.4);
    engine.Frame(0.2f); // 0.4 → 0.6 wraps to 0.1, passing 0.45 and then 0.05
    EXPECT_EQ(receiver.cuts, 2);
    Frames(60); // two more laps
    // One second is two laps of 0.5 s from 0.1 back to 0.1, with two signals each: 2 + 4 = 6.
    EXPECT_EQ(receiver.cuts, 6);
}

TEST_F(PlayableDirectorTest, OverlappingCameraClipsBlendByTheLaterClipsBlendIn) {
    SceneObject& cameraObject = engine.CreateObject("GameplayCamera");
    auto& brain = cameraObject.AddComponent<CameraBrain>();
    SceneObject& a = engine.CreateObject("A");
    a.AddComponent<VirtualCamera>();
    SceneObject& b = engine.CreateObject("B");
    b.SetPosition({10, 0, 0});
    b.AddComponent<VirtualCamera>();
    auto& track = timeline->AddTrack("Camera", "camera");
    // The first clip covers 0 to 2 s and the second 1 to 3 s, so they overlap between 1 and 2.
    dynamic_cast<timeline::CameraClipAsset&>(*timeline->AddClip(track, 0, 2).asset).virtualCamera = "A";
    TimelineClip& second = timeline->AddClip(track, 1, 2);
    second.blendIn = 1;
    dynamic_cast<timeline::CameraClipAsset&>(*second.asset).virtualCamera = "B";
    PlayableDirector& d = MakeDirector();
    d.SetReferenceValue("B", &b); // by exposed reference; "A" is found by its path in the scene
    d.SetGenericBinding("Camera", &brain);
    d.Play();
    Frames(90); // 1.5 s: halfway through B's blend-in
    // A stands at x = 0 and B at x = 10, so an even mix gives 5.
    EXPECT_NEAR(cameraObject.Position().x, 5, 0.2f);
    // Now at 2.5 s: the first clip has ended and B alone sets the position.
    Frames(60);
    EXPECT_NEAR(cameraObject.Position().x, 10, 1e-4f);
}

TEST_F(PlayableDirectorTest, BindingsByTrackNameReachTheRightObjects) {
    auto& sig = timeline->AddTrack("Boss", "signal");
    sig.markers = {{0.2, "SignalReceiver.Cut", ""}, {0.3, "Say", "hello"}};
    auto& act = timeline->AddTrack("Props", "activation");
    // Active from 0.1 to 0.3 s; outside that span the track switches Props off.
    timeline->AddClip(act, 0.1, 0.2);
    timeline->duration = 1;
    PlayableDirector& d = MakeDirector();

    std::vector<std::string> names;
    for (const auto& out : d.GetOutputs()) names.push_back(out.trackName + ":" + out.trackType);
    EXPECT_EQ(names, (std::vector<std::string>{"Boss:signal", "Props:activation"}));

    SceneObject& boss = engine.CreateObject("Boss");
    auto& receiver = boss.AddComponent<Receiver>();
    ComponentRegistry::Instance().Register<Receiver>();
    SceneObject& props = engine.CreateObject("Props");
    SceneObject& other = engine.CreateObject("Other");
    // A second receiver that is bound to nothing; its count stays at 0 unless signals go out to
    // everyone.
    auto& decoy = other.AddComponent<Receiver>();
    // Binds the scene object rather than its component; the signal still has to find the Receiver
    // on it.
    d.SetGenericBinding("Boss", &boss);
    d.SetGenericBinding(*timeline->FindTrack("Props"), &props);
    EXPECT_EQ(d.GetGenericBinding("Boss"), &boss);
    // Outputs come in the order the tracks were added, so index 1 is Props.
    EXPECT_EQ(d.GetOutputs()[1].binding, &props);

    d.Play();
    Frames(3);
    EXPECT_FALSE(props.ActiveSelf()); // before its clip
    // Nine frames are 0.15 s, inside the activation clip.
    Frames(6);
    EXPECT_TRUE(props.ActiveSelf());
    // One long frame skips past both markers: each fires once, on the bound object only.
    engine.Frame(0.3f);
    // The time went from 0.15 to 0.45 in one step, over the markers at 0.2 and 0.3 and over the
    // end of the activation clip.
    EXPECT_EQ(receiver.cuts, 1);
    EXPECT_EQ(receiver.lastArgument, "hello");
    EXPECT_EQ(decoy.cuts, 0);
    EXPECT_FALSE(props.ActiveSelf());
    // Runs on past the duration of 1 s, to show that neither playing on nor stopping repeats the
    // signal.
    Frames(60);
    EXPECT_EQ(receiver.cuts, 1);
}

// Bindings changed while the timeline plays take effect on the next frame, whether through
// SetGenericBinding or by editing the designer list itself.
TEST_F(PlayableDirectorTest, BindingsChangedWhilePlayingReachTheNewObjects) {
    timeline->AddClip(timeline->AddTrack("Lamp", "activation"), 0, 10);
    PlayableDirector& d = MakeDirector();
    SceneObject& first = engine.CreateObject("First");
    SceneObject& second = engine.CreateObject("Second");
    SceneObject& third = engine.CreateObject("Third");
    // All three start switched off, so an object found active was activated by the track.
    for (SceneObject* o : {&first, &second, &third}) o->SetActive(false);
    d.SetGenericBinding("Lamp", &first);
    d.Play();
    Frames(2);
    EXPECT_TRUE(first.ActiveSelf());
    EXPECT_FALSE(second.ActiveSelf());

    d.SetGenericBinding("Lamp", &second);
    Frames(1);
    EXPECT_TRUE(second.ActiveSelf());

    // Writes to the list directly, without a setter that could tell the director about it; the
    // change has to be noticed on the next frame.
    d.bindings[0].target = Ref<Object>(&third);
    Frames(1);
    EXPECT_TRUE(third.ActiveSelf());
    d.bindings.insert(d.bindings.begin(), TimelineBinding{"Lamp", Ref<Object>(&first)});
    // Switched off by hand, so finding it active again shows that the inserted entry is in use,
    // ahead of the older Lamp entry further down.
    first.SetActive(false);
    Frames(1);
    EXPECT_TRUE(first.ActiveSelf()); // the first binding of a name wins
}

TEST_F(PlayableDirectorTest, CustomTrackBehaviourSeesLocalTimeAndTheBoundObject) {
    auto& track = timeline->AddTrack("Cart", "MoveTrack");
    // Runs from 0.5 to 1.5 s, so local time is the director's time minus 0.5.
    TimelineClip& clip = timeline->AddClip(track, 0.5, 1.0);
    auto* data = dynamic_cast<MoveAsset*>(clip.asset.get());
    ASSERT_NE(data, nullptr);
    data->sourcePosition = 2;
    data->destinationPosition = 10;
    timeline->duration = 3;
    SceneObject& cartObject = engine.CreateObject("Cart");
    auto& cart = cartObject.AddComponent<PathCart>();
    PlayableDirector& d = MakeDirector();
    d.SetGenericBinding("Cart", &cartObject); // a scene object carrying the cart
    d.Play();
    Frames(60); // one second: half-way through the clip
    EXPECT_NEAR(seen.localTime, 0.5, 1e-6);
    EXPECT_NEAR(seen.duration, 1.0, 1e-9);
    // The binding was the scene object, but the behaviour receives the PathCart found on it.
    EXPECT_EQ(seen.bound, &cart);
    EXPECT_NEAR(cart.position, 6.0f, 1e-4f);
    EXPECT_EQ(seen.plays, 1);
    // The playhead leaves the clip between frames: a last frame at its end, then a pause.
    engine.Frame(0.3f);
    // From 1.0 s the two frames go to 1.3 and then 1.6, so no frame lands on the clip's end at
    // 1.5.
    engine.Frame(0.3f);
    // Exactly the destination: the last call had a local time equal to the duration, not the 0.8
    // of the frame before.
    EXPECT_NEAR(cart.position, 10.0f, 1e-5f);
    EXPECT_EQ(seen.pauses, 1);
    const int frames = seen.frames;
    Frames(10);
    // Once paused, the behaviour gets no more frames although the director runs on.
    EXPECT_EQ(seen.frames, frames);
}

TEST_F(PlayableDirectorTest, ATrackBoundToTheWrongKindWarnsNamingItAndIsSkipped) {
    auto& track = timeline->AddTrack("Character", "animation");
    timeline->AddClip(track, 0, 1);
    auto& cartTrack = timeline->AddTrack("Cart", "MoveTrack");
    timeline->AddClip(cartTrack, 0, 1);
    PlayableDirector& d = MakeDirector();
    // Has neither an Animator nor a PathCart, so it fits neither track.
    SceneObject& plain = engine.CreateObject("Plain");
    d.SetGenericBinding("Character", &plain);
    d.SetGenericBinding("Cart", &plain);
    LogCapture log;
    d.Play();
    Frames(10);
    // Ten frames but two warnings: one per track, not one per frame.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    EXPECT_TRUE(log.Contains(
        "track 'Character' (animation) is bound to 'Plain', which is not an Animator; the track is skipped"));
    EXPECT_TRUE(log.Contains("track 'Cart' (MoveTrack) is bound to 'Plain', which is not a PathCart"));
    // The skipped track never reaches ProcessFrame, not even with a null target.
    EXPECT_EQ(seen.frames, 0);
}

TEST_F(PlayableDirectorTest, AnimationTrackDrivesTheAnimatorAndHandsItBackOnPauseAndStop) {
    auto clip = std::make_shared<AnimationClip>();
    clip->length = 1;
    TransformCurve curve;
    curve.path = "";
    // Moves along x from 0 to 10 in one second, so x is ten times the local time.
    curve.position = {{0, {0, 0, 0}}, {1, {10, 0, 0}}};
    clip->curves.push_back(curve);
    // The event at 0.5 falls where the test pauses, so a resume that replayed it would raise the
    // count to 2.
    clip->events = {{0.0f, "Say", "start"}, {0.5f, "Cut", ""}};
    auto& track = timeline->AddTrack("Character", "animation");
    TimelineClip& c = timeline->AddClip(track, 0, 1);
    dynamic_cast<timeline::AnimationClipAsset&>(*c.asset).clip = AssetRef<AnimationClip>(clip);
    timeline->duration = 2;

    SceneObject& runner = engine.CreateObject("Runner");
    auto& animator = runner.AddComponent<Animator>();
    auto idleClip = std::make_shared<AnimationClip>();
    idleClip->length = 1;
    TransformCurve idleCurve;
    // A single key holds x at -10, far from the timeline's values, so it is plain which of the two
    // drives the runner.
    idleCurve.position = {{0, {-10, 0, 0}}};
    idleClip->curves.push_back(idleCurve);
    auto controller = std::make_shared<AnimatorController>();
    AnimatorLayer layer;
    AnimatorState idle;
    idle.name = "Idle";
    idle.clip = AssetRef<AnimationClip>(idleClip);
    layer.states.push_back(idle);
    controller->layers.push_back(layer);
    animator.controller = AssetRef<AnimatorController>(controller);
    auto& receiver = runner.AddComponent<Receiver>();
    PlayableDirector& d = MakeDirector();
    for (const auto& out : d.GetOutputs())
        if (out.trackName == "Character") d.SetGenericBinding(out.trackName, &animator);
    d.Play();
    Frames(30);
    EXPECT_TRUE(animator.IsExternallyControlled());
    EXPECT_NEAR(runner.LocalPosition().x, 5, 0.01f);
    d.Pause();
    // The hand-back happens inside Pause, without waiting for a frame; Stop is checked in the same
    // way further down.
    EXPECT_FALSE(animator.IsExternallyControlled());
    // A cross-fade right after the hand-back starts from the pose the timeline left (x = 5), not
    // from the state machine's own pose (x = -10).
    animator.CrossFade(Animator::StringToHash("Idle"), 0.5f, 0);
    // Half of the 0.5 s fade: midway between 5 and -10 is -2.5.
    engine.Frame(0.25f);
    EXPECT_NEAR(runner.LocalPosition().x, -2.5f, 0.1f);
    d.Resume();
    Frames(1);
    EXPECT_TRUE(animator.IsExternallyControlled());
    // 41 frames since Resume bring the time to about 1.18 s, past the clip's end at 1 but short of
    // the duration of 2.
    Frames(40); // past the clip's end: handed back while the director still plays
    EXPECT_TRUE(d.IsPlaying());
    EXPECT_FALSE(animator.IsExternallyControlled());
    // Jumps back into the clip, which takes control of the Animator again on the next frame.
    d.SetTime(0.25);
    Frames(1);
    EXPECT_TRUE(animator.IsExternallyControlled());
    d.Stop();
    EXPECT_FALSE(animator.IsExternallyControlled());
    // The clip's events fired once each as the timeline played them, not again after the pause.
    EXPECT_EQ(receiver.cuts, 1);
    EXPECT_EQ(receiver.lastArgument, "start");
}

TEST_F(PlayableDirectorTest, CameraTrackChoosesTheLiveVirtualCamera) {
    SceneObject& cameraObject = engine.CreateObject("GameplayCamera");
    auto& brain = cameraObject.AddComponent<CameraBrain>();
    SceneObject& mainCam = engine.CreateObject("Main");
    mainCam.AddComponent<VirtualCamera>().priority = 20;
    SceneObject& shot = engine.CreateObject("BossShot");
    shot.SetPosition({0, 5, 0});
    auto& shotCam = shot.AddComponent<VirtualCamera>();
    // The lower priority means that BossShot can only go live through the camera track.
    shotCam.priority = 0;
    auto& track = timeline->AddTrack("Camera", "camera");
    TimelineClip& c = timeline->AddClip(track, 0, 1);
    dynamic_cast<timeline::CameraClipAsset&>(*c.asset).virtualCamera = "BossShot";
    timeline->duration = 1;
    PlayableDirector& d = MakeDirector();
    // Binds the object that carries the CameraBrain, where the blend test binds the brain itself.
    d.SetGenericBinding("Camera", &cameraObject);
    Frames(1);
    EXPECT_EQ(brain.ActiveVirtualCamera(), mainCam.GetComponent<VirtualCamera>());
    d.Play();
    Frames(2);
    EXPECT_EQ(brain.ActiveVirtualCamera(), &shotCam);
    EXPECT_NEAR(cameraObject.Position().y, 5, 1e-5f);
    d.Stop();
    // Stop gives up the track's choice, and the brain needs a frame to go back to the higher
    // priority.
    Frames(1);
    EXPECT_EQ(brain.ActiveVirtualCamera(), mainCam.GetComponent<VirtualCamera>());
}

TEST_F(PlayableDirectorTest, TimelineLoadsFromContentWithCustomClipFields) {
    test::TempDir temp;
    const std::filesystem::path dir = temp.Path();
    std::ofstream(dir / "BossCutscene.asset.json") << R"({"type": "TimelineAsset", "fields": {
        "tracks": [
          {"name": "Cart", "type": "MoveTrack",
           "clips": [{"start": 0, "duration": 2, "sourcePosition": 2, "destinationPosition": 10}]},
          {"name": "Boss", "type": "signal", "markers": [{"time": 1.5, "method": "Cut"}]}]}})";
    engine.System<AssetCatalogue>().AddRoot(dir.string());
    auto asset = engine.System<AssetCatalogue>().Get<TimelineAsset>("BossCutscene");
    ASSERT_TRUE(asset);
    // The content gives no duration, so the length comes from the clip that ends at 2 s, after the
    // marker at 1.5.
    EXPECT_DOUBLE_EQ(asset->Duration(), 2.0);
    // The clip's type follows from its track type, MoveTrack, which the fixture registered before
    // this file is loaded.
    auto* data = dynamic_cast<MoveAsset*>(asset->tracks[0].clips[0].asset.get());
    ASSERT_NE(data, nullptr);
    EXPECT_FLOAT_EQ(data->destinationPosition, 10);

    std::ofstream(dir / "Broken.asset.json") << R"({"type": "TimelineAsset", "fields": {
        "tracks": [{"name": "X", "type": "activation", "clips": [{"start": 0, "duration": 0}]}]}})";
    // Broken was written after the root was added, so the catalogue has to look at the directory
    // again to find it.
    engine.System<AssetCatalogue>().Rescan();
    LogCapture log;
    (void)engine.System<AssetCatalogue>().Load("Broken");
    EXPECT_TRUE(log.Contains("Broken.asset.json"));
    // The message gives the path to the bad value by index, so an author can find the clip within
    // the file.
    EXPECT_TRUE(log.Contains("tracks/0/clips/0/duration: must be > 0"));
}

// Stops (or restarts) the director that signals it.
class Stopper final : public Component {
public:
    PlayableDirector* director = nullptr;
    bool replay = false;
    void Methods(MethodList& m) override {
        // Runs while the director is still handling this frame's markers, so both calls re-enter
        // it. The order matters: Stop ends the current run and Play begins a new one from time 0.
        m.Add("End", [this] {
            director->Stop();
            if (replay) director->Play();
        });
    }
};

TEST_F(PlayableDirectorTest, AReceiverMayStopOrReplayTheDirectorFromInsideASignal) {
    auto& sig = timeline->AddTrack("Boss", "signal");
    // Both markers sit at 0.1 s, so End stops the director while the second one is still due in
    // the same frame.
    sig.markers = {{0.1, "End", ""}, {0.1, "Never", ""}};
    auto& cartTrack = timeline->AddTrack("Cart", "MoveTrack");
    timeline->AddClip(cartTrack, 0, 1);
    timeline->duration = 1;
    PlayableDirector& d = MakeDirector();
    auto& stopper = engine.CreateObject("Boss").AddComponent<Stopper>();
    stopper.director = &d;
    d.SetGenericBinding("Boss", &stopper);
    int stops = 0;
    d.stopped.Add([&](PlayableDirector&) { ++stops; });
    d.Play();
    Frames(10);
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(d.IsPlaying());
    stopper.replay = true;
    d.Play();
    // The marker is reached after about six frames and the replay gets the remaining four, roughly
    // 0.07 s. That is short of 0.1, so End is called once and stops goes up by one only.
    Frames(10);
    EXPECT_EQ(stops, 2);
    EXPECT_TRUE(d.IsPlaying()); // replayed from the start inside the signal
    EXPECT_LT(d.time(), 0.1);
}

TEST_F(PlayableDirectorTest, TransformAndActivationTracksAndAQuietPauseWhenDisabled) {
    auto& move = timeline->AddTrack("Door", "transform");
    TimelineClip& c = timeline->AddClip(move, 0, 1);
    // Rises 4 units in one second, so y = 1 after 15 frames.
    dynamic_cast<timeline::TransformClipAsset&>(*c.asset).position = {{0, {0, 0, 0}}, {1, {0, 4, 0}}};
    auto& act = timeline->AddTrack("Lamp", "activation");
    // Asks for the state from before playing, which is off here, instead of leaving the lamp as
    // the clip had it.
    act.postPlaybackState = PostPlaybackState::Revert;
    timeline->AddClip(act, 0, 2);
    timeline->duration = 2;
    SceneObject& door = engine.CreateObject("Door");
    SceneObject& lamp = engine.CreateObject("Lamp");
    lamp.SetActive(false);
    PlayableDirector& d = MakeDirector();
    d.SetGenericBinding("Door", &door);
    d.SetGenericBinding("Lamp", &lamp);
    int pauses = 0, stops = 0;
    d.paused.Add([&](PlayableDirector&) { ++pauses; });
    d.stopped.Add([&](PlayableDirector&) { ++stops; });
    d.Play();
    Frames(15);
    EXPECT_NEAR(door.LocalPosition().y, 1, 1e-4f);
    EXPECT_TRUE(lamp.ActiveSelf());
    // Switched off: it stands still without notifications, and goes on when switched on.
    d.SetEnabled(false);
    Frames(15);
    // Time does not move while the director is disabled.
    EXPECT_NEAR(d.time(), 0.25, 1e-6);
    d.SetEnabled(true);
    // Goes on from 0.25 to 0.5 s, half of the way up; a restart from 0 would leave the door at y =
    // 1.
    Frames(15);
    EXPECT_NEAR(door.LocalPosition().y, 2, 1e-4f);
    EXPECT_EQ(pauses, 0);
    d.Stop();
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(lamp.ActiveSelf()); // reverted to how it was before the timeline
}

} // namespace

// A cutscene authored as content, the way a level scene carries one: a runner model with an
// Animator, a boss receiving a signal, a camera with its brain, a gameplay virtual camera following
// the runner, a cutscene camera on a dolly cart, and a director binding its tracks by reference.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestEngine.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/camerarig/CameraBrain.h"
#include "engine/camerarig/PathCart.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/timeline/PlayableDirector.h"

using namespace engine;

namespace {

// Target of the Boss track: the marker names this type and its method as BossHook.Cut, and the
// count shows how often it arrived.
class BossHook final : public Component {
public:
    static constexpr std::string_view RegisteredName = "BossHook";
    int cuts = 0;
    void Methods(MethodList& m) override {
        m.Add("Cut", [this] { ++cuts; });
    }
};

// Writes the content files and the settings that point at them, but leaves the engine to each
// test. The files are therefore complete before an engine starts, and the engine, a local of the
// test body, is gone before the destructor removes the directory.
class CutsceneSceneTest : public ::testing::Test {
protected:
    CutsceneSceneTest() {
        RegisterModules(AllModules());
        ComponentRegistry::Instance().Register<BossHook>();
        // The process id keeps test processes that run at the same time out of each other's
        // directory.
        dir = std::filesystem::temp_directory_path() / ("bw_cutscene_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        // Keys only the rotation of Hips, so the height checked later comes from the finisher
        // clip.
        Write("RunnerRun.asset.json", R"({"type": "AnimationClip", "fields": {"length": 1,
            "curves": [{"path": "Hips", "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 0, 0]}]}]}})");
        // Hips rises from y = 1 to y = 3 over one second, which puts it at 2 after half a second.
        Write("RunnerFinisher.asset.json", R"({"type": "AnimationClip", "fields": {"length": 1,
            "curves": [{"path": "Hips", "position": [{"time": 0, "value": [0, 1, 0]}, {"time": 1, "value": [0, 3, 0]}]}]}})");
        Write("Runner.asset.json", R"({"type": "AnimatorController", "fields": {"layers": [
            {"name": "Base Layer", "states": [{"name": "Run", "clip": "RunnerRun"}]}]}})");
        // The three tracks end at different times: the animation after 1 s, the signal at 1.2 s
        // and the camera with the timeline at 2 s. The test's frame counts step between those
        // points.
        Write("BossCutscene.asset.json", R"({"type": "TimelineAsset", "fields": {"duration": 2, "tracks": [
            {"name": "Character", "type": "animation", "clips": [{"start": 0, "duration": 1, "clip": "RunnerFinisher"}]},
            {"name": "Camera", "type": "camera", "clips": [{"start": 0, "duration": 2, "virtualCamera": "BossCam"}]},
            {"name": "Boss", "type": "signal", "markers": [{"time": 1.2, "method": "BossHook.Cut"}]}]}})");
        // References go by id, and ids sit on both objects and components: the tracks bind to the
        // Animator (2), the CameraBrain (5) and the Boss object (3), while the cart refers to the
        // CameraPath (7). A changed id must be changed in each ref that uses it.
        Write("Level.scene.json", R"({"objects": [
            {"name": "Runner", "id": 1, "position": [0, 0, 50], "children": [
                {"name": "Model", "components": [{"type": "Animator", "id": 2, "fields": {"controller": "Runner"}}],
                 "children": [{"name": "Hips"}]}]},
            {"name": "Boss", "id": 3, "position": [0, 0, 60], "components": [{"type": "BossHook", "id": 4}]},
            {"name": "GameplayCamera", "components": [{"type": "CameraBrain", "id": 5,
                "fields": {"defaultBlend": {"style": 0, "time": 0}}}]},
            {"name": "MainCam", "components": [
                {"type": "VirtualCamera", "fields": {"priority": 20, "follow": {"ref": 1}, "lookAt": {"ref": 1}}},
                {"type": "Transposer", "fields": {"followOffset": [0, 5, -8], "xDamping": 0, "yDamping": 0, "zDamping": 0}},
                {"type": "HardLookAt"}]},
            {"name": "Dolly", "id": 6, "components": [{"type": "CameraPath", "id": 7, "fields": {"smooth": false,
                "waypoints": [{"position": [10, 2, 55]}, {"position": [10, 2, 65]}]}}]},
            {"name": "BossCam", "components": [
                {"type": "PathCart", "fields": {"path": {"ref": 7}, "position": 5}},
                {"type": "VirtualCamera", "id": 8, "fields": {"priority": 0, "lookAt": {"ref": 3}}},
                {"type": "HardLookAt"}]},
            {"name": "Cutscene", "components": [{"type": "PlayableDirector", "id": 9, "fields": {
                "playableAsset": "BossCutscene", "playOnAwake": false, "wrapMode": 2,
                "bindings": [{"track": "Character", "target": {"ref": 2}}, {"track": "Camera", "target": {"ref": 5}},
                             {"track": "Boss", "target": {"ref": 3}}]}}]}
        ]})");
        settings.contentRoots = {dir.string()};
    }
    ~CutsceneSceneTest() override { std::filesystem::remove_all(dir); }
    // The temporary stream closes at the end of the statement, so the file is fully written when
    // this returns.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }

    std::filesystem::path dir;
    EngineSettings settings;
};

TEST_F(CutsceneSceneTest, TheAuthoredCutscenePlaysOnItsBindings) {
    TestEngine engine(settings);
    Assemble(engine, {animation::Module(), camerarig::Module(), timeline::Module()});
    // Opened before the scene loads, so the final check for zero warnings covers loading as well
    // as playing.
    LogCapture log;
    Scene* scene = engine.Scenes().LoadScene("Level");
    ASSERT_NE(scene, nullptr) << (log.Lines().empty() ? "" : log.Lines().back());
    auto* director = engine.FindFirst<PlayableDirector>();
    auto* brain = engine.FindFirst<CameraBrain>();
    auto* boss = engine.FindFirst<BossHook>();
    auto* animator = engine.FindFirst<Animator>();
    ASSERT_TRUE(director && brain && boss && animator);
    SceneObject* hips = animator->Owner().Find("Hips");
    ASSERT_NE(hips, nullptr);

    // One frame lets the brain place the camera: runner (0, 0, 50) plus offset (0, 5, -8) gives
    // (0, 5, 42).
    engine.RunFrames(1);
    // Before the cutscene the gameplay camera follows the runner at its offset.
    EXPECT_NEAR(glm::distance(brain->Owner().Position(), Vec3(0, 5, 42)), 0, 1e-4f);

    std::vector<std::string> names;
    for (const auto& out : director->GetOutputs()) names.push_back(out.trackName);
    EXPECT_EQ(names, (std::vector<std::string>{"Character", "Camera", "Boss"}));
    int stops = 0;
    director->stopped.Add([&](PlayableDirector&) { ++stops; });
    director->Play();
    // Half a second at 60 frames per second, in the middle of the finisher clip.
    engine.RunFrames(30);
    EXPECT_TRUE(animator->IsExternallyControlled());
    EXPECT_NEAR(hips->LocalPosition().y, 2, 0.05f);
    // The cart's camera is live: 5 m along the dolly, looking at the boss.
    EXPECT_NEAR(glm::distance(brain->Owner().Position(), Vec3(10, 2, 60)), 0, 1e-3f);
    // From (10, 2, 60) to the boss at (0, 0, 60) the direction is (-10, -2, 0).
    EXPECT_NEAR(glm::dot(brain->Owner().Forward(), glm::normalize(Vec3(-10, -2, 0))), 1, 1e-4f);
    // Now at 1.5 s: past the marker at 1.2 and past the end of the animation clip at 1, so the
    // Animator has been handed back while the camera clip still runs.
    engine.RunFrames(60);
    EXPECT_EQ(boss->cuts, 1);
    EXPECT_FALSE(animator->IsExternallyControlled());
    // 130 frames since Play are about 2.17 s, beyond the duration of 2, so the director stops
    // without a call to Stop.
    engine.RunFrames(40);
    EXPECT_EQ(stops, 1);
    // The brain gets one more frame to choose by priority again, and its blend time of 0 lets the
    // camera arrive at once.
    engine.RunFrames(1);
    EXPECT_NEAR(glm::distance(brain->Owner().Position(), Vec3(0, 5, 42)), 0, 1e-4f); // back to priorities
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << (log.Lines().empty() ? "" : log.Lines().front());
}

TEST_F(CutsceneSceneTest, CopiesOfAnAuthoredTreeKeepTheirFieldsAndInnerBindings) {
    TestEngine engine(settings);
    Assemble(engine, {animation::Module(), camerarig::Module(), timeline::Module()});
    SceneObject& root = engine.CreateObject("Rig");
    SceneObject& model = engine.CreateObject("Model", &root);
    auto& animator = model.AddComponent<Animator>();
    animator.controller = AssetRef<AnimatorController>("Runner");
    animator.speed = 1.5f;
    auto& director = root.AddComponent<PlayableDirector>();
    director.playOnAwake = false;
    director.playableAsset = AssetRef<TimelineAsset>("BossCutscene");
    // The target lies inside the tree that is about to be copied, so the copy has to bind to its
    // own Animator.
    director.SetGenericBinding("Character", &animator);
    LogCapture log;
    SceneObject* copy = engine.Instantiate(root);
    ASSERT_NE(copy, nullptr) << (log.Lines().empty() ? "" : log.Lines().back());
    auto* copiedDirector = copy->GetComponent<PlayableDirector>();
    auto* copiedAnimator = copy->Find("Model")->GetComponent<Animator>();
    ASSERT_TRUE(copiedDirector && copiedAnimator);
    EXPECT_FLOAT_EQ(copiedAnimator->speed, 1.5f);
    // Asset references are compared by name, which shows that the copy kept them.
    EXPECT_EQ(copiedAnimator->controller.Name(), "Runner");
    EXPECT_EQ(copiedDirector->playableAsset.Name(), "BossCutscene");
    // The copy's binding points at the copy's animator, not the original's.
    EXPECT_EQ(copiedDirector->GetGenericBinding("Character"), copiedAnimator);
}

} // namespace

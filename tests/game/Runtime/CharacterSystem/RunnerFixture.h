#pragma once
// A runner built in code beside the managers it talks to: a LevelController with a Level (course
// 0,0,0 to 0,0,10 unless changed) and a Vibrator, an InputManager, and the runner's root (capsule
// mover, CharacterInput, Character), its model (Animator, CharacterAnimatorController), three side
// volumes and a fury volume, two blades with trails. Pieces are created inactive and switched on
// together, as a scene load would.
#include <gtest/gtest.h>

#include "Additions/VibrateControllerStandIn.h"
#include "Game/LevelController.h"
#include "GameTestEngine.h"
#include "Runtime/CharacterSystem/Character.h"
#include "Runtime/CharacterSystem/CharacterAnimatorController.h"
#include "Runtime/CharacterSystem/CharacterInput.h"
#include "Runtime/CharacterSystem/CharacterTrigger.h"
#include "Runtime/CutableSystem/ICutable.h"
#include "Runtime/LevelSystem/Level.h"
#include "Tarn/InputSystem/InputManager.h"
#include "Tarn/Vibrator/Vibrator.h"
#include "WithPluginStandIns.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace runner_test {

using namespace Bladeway::Runtime::CharacterSystem;
using Bladeway::Runtime::CutableSystem::ICutable;
using Bladeway::Runtime::MeshUtility::VertexStreamsRecolorable;

// A cuttable that writes its cuts into a shared journal.
class JournalCutable final : public engine::Component, public ICutable {
public:
    // Not owned, and null means nothing is written. Several cuttables can share one journal, which
    // then shows the order of cuts across them.
    std::vector<std::string>* journal = nullptr;
    std::string name;
    CharacterAnimatorController* driver = nullptr;
    // The driver's side at the moment of each cut, so a test can tell whether the side was chosen
    // before the cut was made.
    std::vector<CharacterAnimatorController::AttackSide> sidesSeen;
    void Cut(bool forceParts) override {
        // A cuttable named A that is cut with forceParts set adds the entry A.Cut(true).
        if (journal) journal->push_back(name + ".Cut(" + (forceParts ? "true" : "false") + ")");
        if (driver) sidesSeen.push_back(driver->Side());
    }
};

inline std::shared_ptr<engine::Mesh> BladeMesh() {
    // Two triangles, at z 0 and z 1, each its own submesh with its own three vertices. Since no
    // vertex is shared, recolouring submesh 1 touches vertices 3 to 5 and must leave 0 to 2 as
    // they were.
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 1}, {1, 0, 1}};
    mesh->submeshes = {{{0, 1, 2}}, {{3, 4, 5}}};
    return mesh;
}

// A controller with every state the driver names, each with a one-second clip.
inline std::shared_ptr<engine::AnimatorController> RunnerStates() {
    auto controller = std::make_shared<engine::AnimatorController>();
    engine::AnimatorLayer layer;
    layer.name = "Base Layer";
    // Differs from the driver's idle state, Run, so a test can tell an untouched animator from one
    // the driver has sent to idle.
    layer.defaultState = "Stand";
    for (const char* name : {"Stand", "Run", "AttackL", "AttackC", "AttackR", "AttackL2", "AttackC2", "AttackR2",
                             "Fury", "CutSceneIdle"}) {
        auto clip = std::make_shared<engine::AnimationClip>();
        // With a length of one second, normalized time equals the seconds played at normal speed.
        clip->length = 1;
        engine::AnimatorState state;
        state.name = name;
        state.clip = engine::AssetRef<engine::AnimationClip>(clip);
        layer.states.push_back(state);
    }
    controller->layers.push_back(layer);
    return controller;
}

struct RunnerFixture : ::testing::Test {
    engine::LogCapture quiet;
    WithPluginStandIns standIns;
    GameTestEngine engine{{}, {engine::physics::Module()}};
    Additions::VibrateControllerStandIn& plugin = Additions::VibrateControllerStandIn::Current();
    LevelController* levelController = nullptr;
    Bladeway::Runtime::LevelSystem::Level* level = nullptr;
    Tarn::InputSystem::InputManager* inputManager = nullptr;
    engine::SceneObject* runnerObject = nullptr;
    Character* character = nullptr;
    CharacterInput* input = nullptr;
    CharacterAnimatorController* driver = nullptr;
    // Left, centre, right, in the same order as driver->triggers and the attack name lists.
    std::array<CharacterTrigger*, 3> sides{};
    CharacterTrigger* fury = nullptr;
    std::vector<VertexStreamsRecolorable*> blades;
    std::vector<engine::TrailRenderer*> trails;

    RunnerFixture() {
        engine::SceneObject& managers = engine.CreateObject("Managers");
        levelController = &managers.AddComponent<LevelController>();
        inputManager = &managers.AddComponent<Tarn::InputSystem::InputManager>();
        auto& vibrator = engine.CreateObject("Vibrator").AddComponent<Tarn::Vibrator::Vibrator>();
        levelController->vibrator = engine::Ref<Tarn::Vibrator::Vibrator>(&vibrator);
        engine::SceneObject& levelObject = engine.CreateObject("Level");
        // Inactive until Activate(), so the course and the runner reference can be set before the
        // level starts.
        levelObject.SetActive(false);
        level = &levelObject.AddComponent<Bladeway::Runtime::LevelSystem::Level>();
        level->startPosition = {0, 0, 0};
        level->finishPosition = {0, 0, 10};
        engine::SceneObject& floor = engine.CreateObject("Floor");
        // A box one unit high centred at -0.5 has its top at y 0, the height at which the runner
        // stands.
        floor.SetPosition({0, -0.5f, 0});
        floor.AddComponent<engine::BoxCollider>().size = {40, 1, 200};
        BuildRunner();
    }

    // The runner's objects, inactive until Activate().
    void BuildRunner() {
        runnerObject = &engine.CreateObject("Runner");
        runnerObject->SetActive(false);
        auto& mover = runnerObject->AddComponent<engine::CharacterController>();
        mover.radius = 0.35f;
        mover.height = 1.8f;
        // Half of the height 1.8, which puts the bottom of the capsule at the object's origin.
        mover.center = {0, 0.9f, 0};
        input = &runnerObject->AddComponent<CharacterInput>();
        character = &runnerObject->AddComponent<Character>();
        engine::SceneObject& model = engine.CreateObject("Model", runnerObject);
        auto& animator = model.AddComponent<engine::Animator>();
        animator.controller = engine::AssetRef<engine::AnimatorController>(RunnerStates());
        driver = &model.AddComponent<CharacterAnimatorController>();
        driver->animator = engine::Ref<engine::Animator>(&animator);
        driver->baseAttacksNames = {"AttackL", "AttackC", "AttackR"};
        driver->additionalAttacksNames = {"AttackL2", "AttackC2", "AttackR2"};
        driver->furyStateName = "Fury";
        driver->idleStateName = "Run";
        driver->cutSceneIdleName = "CutSceneIdle";
        driver->vibratePattern = {0, 35};
        const char* names[] = {"VolumeLeft", "VolumeCenter", "VolumeRight", "VolumeFury"};
        // The first three volumes become the side triggers and the fourth the fury trigger. None
        // is moved or sized here, so all four share the runner's origin; a test that needs one
        // side alone to touch something must place them itself.
        for (int i = 0; i < 4; ++i) {
            engine::SceneObject& v = engine.CreateObject(names[i], runnerObject);
            auto& box = v.AddComponent<engine::BoxCollider>();
            box.isTrigger = true;
            auto& trigger = v.AddComponent<CharacterTrigger>();
            trigger.collider = engine::Ref<engine::Collider>(&box);
            if (i < 3) {
                sides[static_cast<size_t>(i)] = &trigger;
                driver->triggers.push_back(engine::Ref<CharacterTrigger>(&trigger));
            } else {
                fury = &trigger;
                driver->furyTrigger = engine::Ref<CharacterTrigger>(&trigger);
            }
        }
        for (int i = 0; i < 2; ++i) {
            engine::SceneObject& b = engine.CreateObject(i ? "BladeR" : "BladeL", &model);
            // Each call makes a new mesh, so the two blades do not share vertex data and a change
            // to one cannot show up on the other.
            b.AddComponent<engine::MeshFilter>().SetMesh(BladeMesh());
            auto& renderer = b.AddComponent<engine::MeshRenderer>();
            auto& recolor = b.AddComponent<VertexStreamsRecolorable>();
            recolor.filter = engine::Ref<engine::MeshFilter>(b.GetComponent<engine::MeshFilter>());
            recolor.renderer = engine::Ref<engine::MeshRenderer>(&renderer);
            blades.push_back(&recolor);
            trails.push_back(&engine.CreateObject("Trail", &b).AddComponent<engine::TrailRenderer>());
            character->blades.push_back(engine::Ref<VertexStreamsRecolorable>(&recolor));
            character->bladeTrails.push_back(engine::Ref<engine::TrailRenderer>(trails.back()));
        }
        character->input = engine::Ref<CharacterInput>(input);
        character->cameraAnchor = engine::Ref<engine::SceneObject>(&engine.CreateObject("CameraAnchor", runnerObject));
        // Rises from 2 at 0 to 6 at 1, so at 0.25 the curve gives 3. With a duration of 1, elapsed
        // seconds and the curve's input are the same number.
        character->acceleration = engine::AnimationCurve::Linear(0, 2, 1, 6);
        character->accelerationDuration = 1;
        character->sideSpeed = 4;
        character->animatorTransform = engine::Ref<engine::SceneObject>(&model);
        character->characterController = engine::Ref<engine::CharacterController>(&mover);
        character->animatorController = engine::Ref<CharacterAnimatorController>(driver);
        character->furyModeThreshold = 3;
        character->futyModeDuration = 0.5f;
        // Blue at 0 and red at 1, so halfway the blend is (0.5, 0, 0.5).
        character->furyGradient = engine::Gradient({{engine::Color(0, 0, 1), 0}, {engine::Color(1, 0, 0), 1}}, {});
        // The second triangle of BladeMesh(), not the first, so an ignored index would colour the
        // wrong vertices.
        character->bladeSubmeshIndex = 1;
        character->startTrailColor = {1, 1, 1, 1};
        character->endTrailColor = {1, 1, 1, 0};
    }

    void Activate() {
        // The level is switched on before the runner. Fields that are read at start must be set
        // before this call.
        level->Owner().SetActive(true);
        runnerObject->SetActive(true);
    }

    // The state the model shows or fades to.
    int32_t TargetState() const {
        // During a cross-fade the current state is still the old one, so the next state is asked
        // for instead: a fade from Run to AttackL gives the hash of AttackL.
        const engine::Animator* a = driver->Animator();
        return a->IsInTransition(0) ? a->GetNextAnimatorStateInfo(0).shortNameHash
                                    : a->GetCurrentAnimatorStateInfo(0).shortNameHash;
    }
    static int32_t Hash(const char* name) { return engine::Animator::StringToHash(name); }

    JournalCutable& MakeCutable(const std::string& name, std::vector<std::string>* journal) {
        // It gets no collider, so physics will not bring it to a volume; a test hands it over
        // itself or adds one. A null journal still leaves sidesSeen recorded.
        auto& c = engine.CreateObject(name).AddComponent<JournalCutable>();
        c.name = name;
        c.journal = journal;
        c.driver = driver;
        return c;
    }

    std::vector<std::string> WaveformCalls() const {
        std::vector<std::string> out;
        for (const auto& line : plugin.CallLines())
            if (line.rfind("VibrateWaveform", 0) == 0) out.push_back(line);
        return out;
    }
};

} // namespace runner_test

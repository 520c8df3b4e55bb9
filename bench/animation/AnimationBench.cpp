// 100 skinned runners of 30 bones animating in one frame: the state machine with a cross-fade in
// flight on some of them, clip sampling on every bone, pose blending and the transform writes; the
// second benchmark adds the skinning palette and CPU skinning of a 600-vertex body per runner.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Skeleton.h"
#include "engine/assembly/EngineAssembly.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/geometry/Mesh.h"

using namespace engine;

namespace {

constexpr int kRunners = 100;
// Must equal the number of paths BuildSkeleton returns (1 + 5 + 4 * 6), because it wraps the
// vertices' bone indices and sizes the bind poses.
constexpr int kBones = 30;
constexpr int kVertices = 600;

// Hips, a spine of five, and four limbs of six: thirty bones.
std::vector<std::string> BuildSkeleton(Engine& e, SceneObject& model) {
    std::vector<std::string> paths;
    SceneObject& hips = e.CreateObject("Hips", &model);
    paths.push_back("Hips");
    // Hangs count objects one below the other, starting under from, and records each one's path
    // from the model. For "Spine" the paths run "Hips/Spine0", "Hips/Spine0/Spine1" and so on, so
    // a parent is listed before its children.
    auto chain = [&](SceneObject& from, const std::string& fromPath, const std::string& name, int count) {
        SceneObject* parent = &from;
        std::string path = fromPath;
        for (int i = 0; i < count; ++i) {
            const std::string n = name + std::to_string(i);
            parent = &e.CreateObject(n, parent);
            parent->SetLocalPosition({0, 0.1f, 0});
            path += "/" + n;
            paths.push_back(path);
        }
    };
    chain(hips, "Hips", "Spine", 5);
    chain(hips, "Hips", "ArmL", 6);
    chain(hips, "Hips", "ArmR", 6);
    chain(hips, "Hips", "LegL", 6);
    chain(hips, "Hips", "LegR", 6);
    return paths;
}

// Builds a looping clip with one curve per path, each holding nine rotation keys at eight equal
// intervals. With a length of 0.8 the keys lie at 0, 0.1 and so on up to 0.8, so the last key
// falls on the clip's end.
std::shared_ptr<AnimationClip> MakeClip(const std::vector<std::string>& paths, float length, float amplitude) {
    auto clip = std::make_shared<AnimationClip>();
    clip->length = length;
    clip->loop = true;
    for (size_t b = 0; b < paths.size(); ++b) {
        TransformCurve c;
        c.path = paths[b];
        for (int k = 0; k <= 8; ++k) {
            const float t = length * static_cast<float>(k) / 8.0f;
            // A step of 0.785 is about an eighth of a full turn, so key 8 comes back almost to key
            // 0 and the loop closes without a visible jump. Adding b shifts the phase, which gives
            // each bone different angles.
            const float a = amplitude * std::sin(static_cast<float>(k) * 0.785f + static_cast<float>(b));
            c.rotation.push_back({t, glm::angleAxis(glm::radians(a), Vec3(1, 0, 0))});
        }
        // Only the first path, the hips, also moves: its height swings around 1 by at most 0.05.
        if (b == 0)
            for (int k = 0; k <= 8; ++k)
                c.position.push_back(
                    {length * static_cast<float>(k) / 8.0f, {0, 1 + 0.05f * std::sin(static_cast<float>(k)), 0}});
        clip->curves.push_back(std::move(c));
    }
    // For the 0.8 clip the events fall at 0.2 and 0.6, for the 0.5 clip at 0.125 and 0.375.
    clip->events = {{0.25f * length, "FootR", ""}, {0.75f * length, "FootL", ""}};
    return clip;
}

// The runners and everything needed to skin them. The engine is declared first and so destroyed
// last, after the skeletons whose references point at its objects. The palette, positions and
// normals are single buffers that the skinning benchmark overwrites for each runner.
struct Scene100 {
    Engine engine;
    std::vector<Animator*> animators;
    std::vector<Skeleton> skeletons;
    Mesh mesh;
    std::vector<Mat4> palette;
    std::vector<Vec3> positions, normals;

    Scene100() {
        Assemble(engine, {core::Module(), io::Module(), animation::Module(), camerarig::Module(), timeline::Module()});
        auto controller = std::make_shared<AnimatorController>();
        AnimatorLayer layer;
        std::vector<std::string> paths;
        for (int r = 0; r < kRunners; ++r) {
            SceneObject& model = engine.CreateObject("Runner" + std::to_string(r));
            paths = BuildSkeleton(engine, model);
            // The controller and its two clips are made once and shared by all runners. This works
            // because the clips address bones by path and every runner has the same paths.
            if (r == 0) {
                AnimatorState run;
                run.name = "Run";
                run.clip = AssetRef<AnimationClip>(MakeClip(paths, 0.8f, 30));
                AnimatorState attack;
                attack.name = "Attack";
                attack.clip = AssetRef<AnimationClip>(MakeClip(paths, 0.5f, 60));
                layer.states = {run, attack};
                controller->layers.push_back(layer);
            }
            auto& a = model.AddComponent<Animator>();
            a.controller = AssetRef<AnimatorController>(controller);
            animators.push_back(&a);
            std::vector<Ref<SceneObject>> bones;
            // The bones keep the order of paths, so index i in a vertex's bone weights means
            // paths[i].
            for (const auto& p : paths) bones.emplace_back(model.Find(p));
            skeletons.emplace_back(std::move(bones));
        }
        // A body: vertices spread over the bones, two influences each.
        mesh.positions.resize(kVertices);
        mesh.normals.assign(kVertices, Vec3(0, 0, 1));
        mesh.boneWeights.resize(kVertices);
        for (int v = 0; v < kVertices; ++v) {
            mesh.positions[static_cast<size_t>(v)] = {0.01f * static_cast<float>(v % 7), 0.005f * static_cast<float>(v),
                                                      0};
            BoneWeight& w = mesh.boneWeights[static_cast<size_t>(v)];
            // The modulo wraps the second influence: vertex 29 follows bones 29 and 0. The weights
            // 0.7 and 0.3 add up to 1, and the two unused slots weigh nothing.
            w.index = {static_cast<uint16_t>(v % kBones), static_cast<uint16_t>((v + 1) % kBones), 0, 0};
            w.weight = {0.7f, 0.3f, 0, 0};
        }
        mesh.bindPoses.assign(kBones, Mat4(1.0f));
        // Warm up: bind the clips, then keep a quarter of the runners in a cross-fade.
        engine.Frame(1.0f / 60);
    }

    // Advances the scene by one step of 1/60 s. On every 15th frame, runners 0, 4, 8 up to 96, 25
    // in all, are sent to the other state: frame 0 asks for "Run", frame 15 for "Attack", frame 30
    // for "Run" again. The caller must pass a number that rises by one each time, or the fades
    // lose this rhythm.
    void Frame(int64_t frame) {
        if (frame % 15 == 0)
            for (int r = 0; r < kRunners; r += 4)
                animators[static_cast<size_t>(r)]->CrossFade(
                    Animator::StringToHash((frame / 15) % 2 ? "Attack" : "Run"), 0.25f, 0);
        engine.Frame(1.0f / 60);
    }
};

// The scene is built and warmed up outside the timed loop, with the log already captured, so an
// iteration is one frame.
void BM_Animate100Runners(benchmark::State& state) {
    LogCapture quiet;
    Scene100 scene;
    int64_t frame = 0;
    for (auto _ : state) scene.Frame(frame++);
    // The value is the work of one iteration, 3000 bones; this flag multiplies it by the
    // iterations and divides by the time.
    state.counters["bones_per_s"] =
        benchmark::Counter(static_cast<double>(kRunners * kBones), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Animate100Runners)->Unit(benchmark::kMicrosecond);

void BM_AnimateAndSkin100Runners(benchmark::State& state) {
    LogCapture quiet;
    Scene100 scene;
    int64_t frame = 0;
    for (auto _ : state) {
        scene.Frame(frame++);
        // Skinning reads the poses that the frame just wrote, so it has to follow scene.Frame.
        // Each iteration skins 100 bodies of 600 vertices, 60,000 in all.
        for (auto& sk : scene.skeletons) {
            sk.ComputePalette(scene.mesh.bindPoses, Mat4(1.0f), scene.palette);
            Skeleton::Skin(scene.mesh, scene.palette, scene.positions, &scene.normals);
        }
        // Marks the output buffer as used, so the compiler cannot drop the skinning as dead work.
        benchmark::DoNotOptimize(scene.positions.data());
    }
}
BENCHMARK(BM_AnimateAndSkin100Runners)->Unit(benchmark::kMicrosecond);

} // namespace

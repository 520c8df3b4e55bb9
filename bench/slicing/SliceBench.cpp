// Slicing a skinned body of 10,000 triangles (the boss's budget: under 5 ms on one core).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/slicing/MeshSlicer.h"

namespace {

using namespace engine;

// A closed capsule-like body 2 m tall: a UV sphere stretched along y, rings x sides quads
// (2 x rings x sides triangles less the poles' halves), with normals, uvs, colours and four bones
// stacked along its height, each vertex blended between the two nearest.
std::shared_ptr<Mesh> SkinnedBody(int rings, int sides) {
    auto m = std::make_shared<Mesh>();
    m->submeshes.resize(2); // body and head materials
    constexpr float kPi = 3.14159265358979f;
    constexpr int kBones = 4;
    // Both ends are included: the column at j = sides repeats the place of column 0 so that u can
    // run to 1 there. 51 rings and 100 sides give 52 x 101 = 5,252 vertices.
    for (int i = 0; i <= rings; ++i)
        for (int j = 0; j <= sides; ++j) {
            const float th = kPi * static_cast<float>(i) / static_cast<float>(rings);
            const float ph = 2 * kPi * static_cast<float>(j) / static_cast<float>(sides);
            const Vec3 n(std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph));
            // Row 0 is the top pole at y = 2 and the last row the bottom pole at y = 0, with a
            // radius of 0.4 m at the middle.
            const Vec3 p(n.x * 0.4f, 1.0f + n.y, n.z * 0.4f);
            m->positions.push_back(p);
            m->normals.push_back(n);
            m->uv[0].emplace_back(static_cast<float>(j) / static_cast<float>(sides),
                                  static_cast<float>(i) / static_cast<float>(rings), 0, 0);
            m->colors.emplace_back(1, 1, 1, 1);
            // Height becomes a bone coordinate from 0 to 3. At y = 1.1 it is 1.65, so bone 1 gets
            // 0.35 and bone 2 gets 0.65. The clamp to 2.999 keeps lo + 1 within the four bones at
            // the very top.
            const float b = std::clamp(p.y / 2.0f * (kBones - 1), 0.0f, kBones - 1.001f);
            BoneWeight w;
            const int lo = static_cast<int>(b);
            w.index = {static_cast<uint16_t>(lo), static_cast<uint16_t>(lo + 1), 0, 0};
            w.weight = {1.0f - (b - static_cast<float>(lo)), b - static_cast<float>(lo), 0, 0};
            m->boneWeights.push_back(w);
        }
    m->uvComponents[0] = 2;
    auto at = [&](int i, int j) { return static_cast<uint32_t>(i * (sides + 1) + j); };
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < sides; ++j) {
            // The top quarter of the rings goes to the head's submesh: 51 / 4 = 12 rings, the
            // other 39 to the body.
            auto& idx = m->submeshes[i < rings / 4 ? 1 : 0].indices;
            // At a pole one edge of the quad shrinks to a point, so the first and last rings get
            // one triangle per side instead of two. That makes 2 x 51 x 100 - 200 = 10,000
            // triangles.
            if (i != 0)
                for (uint32_t v : {at(i, j), at(i, j + 1), at(i + 1, j + 1)}) idx.push_back(v);
            if (i != rings - 1)
                for (uint32_t v : {at(i, j), at(i + 1, j + 1), at(i + 1, j)}) idx.push_back(v);
        }
    // Each bind pose moves its bone's height (0, 0.67, 1.33 or 2 m) down to the origin, taking
    // mesh space to bone space.
    for (int b = 0; b < kBones; ++b)
        m->bindPoses.push_back(glm::translate(Mat4(1.0f), Vec3(0, -2.0f * static_cast<float>(b) / (kBones - 1), 0)));
    m->RecalculateBounds();
    return m;
}

// Bones of a pose that leans the body sideways, as mesh-space skin matrices.
std::vector<Mat4> LeaningPose(const Mesh& m) {
    std::vector<Mat4> bones;
    for (size_t b = 0; b < m.bindPoses.size(); ++b) {
        // Needs at least two bind poses, as it divides by their count less one. Bone 0 stays in
        // place; bone 3 at y = 2 moves 0.4 m sideways and turns by 0.45 radians.
        const float y = 2.0f * static_cast<float>(b) / static_cast<float>(m.bindPoses.size() - 1);
        const Mat4 world = glm::translate(Mat4(1.0f), Vec3(0.1f * y * y, y, 0)) *
                           glm::mat4_cast(glm::angleAxis(0.15f * static_cast<float>(b), Vec3(0, 0, 1)));
        // The bind pose applies first, then the posed bone, so the product takes a mesh-space
        // vertex straight to its posed place.
        bones.push_back(world * m.bindPoses[b]);
    }
    return bones;
}

size_t Triangles(const Mesh& m) {
    size_t n = 0;
    for (const auto& sm : m.submeshes) n += sm.indices.size() / 3;
    return n;
}

void BM_SliceSkinnedBody(benchmark::State& state) {
    Engine engine; // for the log
    auto body = SkinnedBody(51, 100);
    const std::vector<Mat4> pose = LeaningPose(*body);
    MeshSlicer::Options options;
    // The options hold a pointer to the pose, which has to live as long as the loop uses them.
    options.boneMatrices = &pose;
    // A tilted plane through a point near mid-height, so the cut crosses the sides of the body and
    // not a pole.
    const SlicePlane plane{glm::normalize(Vec3(0.3f, 1.0f, 0.2f)), Vec3(0.1f, 1.1f, 0)};
    int loops = 0;
    for (auto _ : state) {
        // The body is built once outside the loop and sliced afresh each time; releasing the
        // result at the end of the iteration is timed too.
        MeshSliceResult r = MeshSlicer::Slice(*body, plane, options);
        loops = r.capLoops;
        benchmark::DoNotOptimize(r.negative.get());
    }
    state.counters["triangles"] = static_cast<double>(Triangles(*body));
    state.counters["capLoops"] = loops;
}
BENCHMARK(BM_SliceSkinnedBody)->Unit(benchmark::kMillisecond);

void BM_SliceStaticBody(benchmark::State& state) {
    Engine engine;
    auto body = SkinnedBody(51, 100);
    // Without weights and bind poses the same geometry is a static mesh, so the gap between the
    // two benchmarks shows what skinning adds.
    body->boneWeights.clear();
    body->bindPoses.clear();
    const SlicePlane plane{glm::normalize(Vec3(0.3f, 1.0f, 0.2f)), Vec3(0.1f, 1.1f, 0)};
    for (auto _ : state) {
        MeshSliceResult r = MeshSlicer::Slice(*body, plane);
        benchmark::DoNotOptimize(r.negative.get());
    }
    state.counters["triangles"] = static_cast<double>(Triangles(*body));
}
BENCHMARK(BM_SliceStaticBody)->Unit(benchmark::kMillisecond);

} // namespace

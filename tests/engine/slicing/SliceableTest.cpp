/*
 * Cuts crates and a skinned bar with planes, then checks the pieces, the callback and the state
 * the original is left in. TestRig stands between the slicer and the test's components: it
 * collects TestMesh renderers, puts the cut meshes on the copies, switches the originals off and
 * attaches a PieceBody. A Slice call only files a request, so the tests run at least one engine
 * frame before they look at the answer. Drawn poses a mesh on the CPU, which lets a test check
 * where a piece appears in the world, bones included.
 */
#include <gtest/gtest.h>

#include "SliceMeshes.h"
#include "TestEngine.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/FieldVisitor.h"
#include "engine/slicing/SliceRig.h"
#include "engine/slicing/SliceSystem.h"
#include "engine/slicing/Sliceable.h"

using namespace engine;
using namespace slicetest;

namespace {

// Stand-ins for a renderer (static or skinned) and a rigid body, driven by a rig of the test.
struct TestMesh final : Component {
    static constexpr std::string_view RegisteredName = "TestMesh";
    std::shared_ptr<Mesh> mesh;
    std::vector<Ref<SceneObject>> bones;
    std::string capMaterial;
    // Only the bones are visited here; a piece gets its mesh and cap material through
    // SetPieceMesh. The skinned test needs the copied references to point into the copied
    // skeleton.
    void Fields(FieldVisitor& f) override { f("bones", bones); }
};

// Keeps what AddBody was given, so a test can compare the bounds and mass with the piece.
struct PieceBody final : Component {
    static constexpr std::string_view RegisteredName = "PieceBody";
    Bounds bounds;
    float mass = 0;
};

struct Ticker final : Component {
    static constexpr std::string_view RegisteredName = "Ticker";
    int ticks = 0;
    void Tick(float) override { ++ticks; }
};

// Each matrix takes a vertex from the bind pose into bone space, out to the world and back into
// the owner's space. Bones and bind poses are matched by index, so the mesh needs at least as many
// bind poses as the component has bones.
std::vector<Mat4> SkinMatrices(const TestMesh& m) {
    std::vector<Mat4> out;
    const Mat4 toLocal = m.Owner().WorldToLocal();
    for (size_t i = 0; i < m.bones.size(); ++i)
        out.push_back(toLocal * m.bones[i]->LocalToWorld() * m.mesh->bindPoses[i]);
    return out;
}

// World positions of a mesh as it is drawn now.
std::vector<Vec3> Drawn(const TestMesh& m) {
    // Without bones the list stays empty and the stored vertices are used as they are, so
    // boneWeights is not read for a static mesh.
    const std::vector<Mat4> skin = m.bones.empty() ? std::vector<Mat4>{} : SkinMatrices(m);
    std::vector<Vec3> out;
    for (size_t i = 0; i < m.mesh->positions.size(); ++i) {
        Vec3 p = m.mesh->positions[i];
        if (!skin.empty()) {
            const BoneWeight& w = m.mesh->boneWeights[i];
            Vec3 acc(0);
            // Linear blend of four influences. With weights 0.5 and 0.5 and bone 1 raised by 2, a
            // vertex rises by 1.
            for (int k = 0; k < 4; ++k) acc += w.weight[k] * Vec3(skin[w.index[k]] * Vec4(p, 1));
            p = acc;
        }
        out.push_back(m.Owner().TransformPoint(p));
    }
    return out;
}

class TestRig final : public SliceRig {
public:
    void CollectMeshes(SceneObject& root, std::vector<SliceMeshPart>& out) override {
        for (TestMesh* m : root.GetComponentsInChildren<TestMesh>()) {
            // Disabled or empty renderers are left out, which is how a request can end up with
            // nothing to cut.
            if (!m->IsEnabled() || !m->mesh) continue;
            SliceMeshPart part;
            part.renderer = m;
            part.mesh = m->mesh;
            part.meshToWorld = m->Owner().LocalToWorld();
            // Computed at collection time, so the cut sees the current pose. A static mesh leaves
            // boneMatrices empty.
            if (!m->bones.empty()) part.boneMatrices = SkinMatrices(*m);
            out.push_back(part);
        }
    }
    bool KeepOnPiece(const Component& c) override { return dynamic_cast<const TestMesh*>(&c) != nullptr; }
    void SetPieceMesh(Component& copy, std::shared_ptr<Mesh> mesh, const std::string& cap) override {
        // The cast is unchecked: copy has to be a TestMesh, the one type that CollectMeshes
        // reports and KeepOnPiece lets through.
        auto& m = static_cast<TestMesh&>(copy);
        m.mesh = std::move(mesh);
        m.capMaterial = cap;
        // With a null mesh the copy has nothing to draw, so it is switched off.
        if (!m.mesh) m.SetEnabled(false);
    }
    void Hide(Component& renderer) override { renderer.SetEnabled(false); }
    void AddBody(SceneObject& piece, const Bounds& bounds, float mass) override {
        auto& body = piece.AddComponent<PieceBody>();
        body.bounds = bounds;
        body.mass = mass;
    }
};

class SliceableTest : public ::testing::Test {
protected:
    SliceableTest() {
        ComponentRegistry::Instance().Register<TestMesh, PieceBody, Ticker>();
        RegisterModules(AllModules());
    }

    // A 2 m box at (5, 0, 0) turned a quarter about y, with a component that keeps ticking.
    Sliceable& MakeBox() {
        SceneObject& o = engine.CreateObject("Crate");
        o.SetPosition(Vec3(5, 0, 0));
        // The box looks the same after a quarter turn, so only comparing rotations shows whether a
        // piece kept it.
        o.SetRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));
        o.AddComponent<TestMesh>().mesh = Box();
        o.AddComponent<Ticker>();
        auto& s = o.AddComponent<Sliceable>();
        s.SetRig(std::make_shared<TestRig>());
        s.capMaterial = "CutFlesh";
        return s;
    }

    // As a member with an initializer, the engine is built before the constructor body registers
    // the components and modules.
    TestEngine engine{{}, {slicing::Module()}};
};

TEST_F(SliceableTest, CutsIntoTwoPiecesWithTheOriginalsPoseBodiesAndCapsThenCallsBackOnce) {
    Sliceable& s = MakeBox();
    SceneObject& crate = s.Owner();
    int calls = 0;
    SliceResult got;
    // The plane is a normal followed by a point on it. The lambda writes to locals by reference,
    // so they must outlive the frame that calls it.
    s.Slice({{0, 1, 0}, {5, 0.25f, 0}}, [&](const SliceResult& r) {
        ++calls;
        got = r;
    });
    EXPECT_EQ(calls, 0); // never inside the call
    engine.RunFrames(1);
    ASSERT_EQ(calls, 1);
    ASSERT_TRUE(got.sliced);
    ASSERT_TRUE(got.outObjectNeg && got.outObjectPos);
    for (SceneObject* piece : {got.outObjectNeg.Get(), got.outObjectPos.Get()}) {
        EXPECT_EQ(piece->Parent(), nullptr);
        EXPECT_EQ(piece->OwnerScene(), crate.OwnerScene());
        EXPECT_NEAR(glm::length(piece->Position() - crate.Position()), 0.0f, 1e-5f);
        // A quaternion and its negative are the same rotation, hence the absolute value.
        EXPECT_NEAR(std::abs(glm::dot(piece->Rotation(), crate.Rotation())), 1.0f, 1e-5f);
        EXPECT_EQ(piece->GetComponent<Sliceable>(), nullptr); // only the rig's components come along
        EXPECT_EQ(piece->GetComponent<Ticker>(), nullptr);
        auto* m = piece->GetComponent<TestMesh>();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->capMaterial, "CutFlesh");
        EXPECT_TRUE(IsClosed(*m->mesh));
        ASSERT_NE(piece->GetComponent<PieceBody>(), nullptr);
        // Both pieces are expected to weigh the same although their volumes differ, so mass is not
        // shared out by volume here.
        EXPECT_FLOAT_EQ(piece->GetComponent<PieceBody>()->mass, 1.0f);
    }
    EXPECT_EQ(got.outObjectNeg->Name(), "Crate_neg");
    // The base is 2 by 2 and the cut is at y = 0.25: 4 * 1.25 = 5 below and 4 * 0.75 = 3 above.
    EXPECT_NEAR(SignedVolume(*got.outObjectNeg->GetComponent<TestMesh>()->mesh), 5.0, 1e-4);
    EXPECT_NEAR(SignedVolume(*got.outObjectPos->GetComponent<TestMesh>()->mesh), 3.0, 1e-4);
    // The bodies fit their pieces, in the piece's own space.
    const Bounds neg = got.outObjectNeg->GetComponent<PieceBody>()->bounds;
    // The crate sits at y = 0 and is turned about y only, so local and world heights agree and the
    // cut shows up at 0.25.
    EXPECT_NEAR(neg.Min().y, -1.0f, 1e-4f);
    EXPECT_NEAR(neg.Max().y, 0.25f, 1e-4f);
    EXPECT_NEAR(neg.Size().x, 2.0f, 1e-4f);
    for (const Vec3& p : Drawn(*got.outObjectPos->GetComponent<TestMesh>())) EXPECT_GE(p.y, 0.25f - 1e-4f);

    // The original is hidden but alive and ticking.
    EXPECT_TRUE(crate.ActiveInHierarchy());
    EXPECT_FALSE(crate.GetComponent<TestMesh>()->IsEnabled());
    const int ticks = crate.GetComponent<Ticker>()->ticks;
    engine.RunFrames(3);
    EXPECT_EQ(crate.GetComponent<Ticker>()->ticks, ticks + 3);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(s.WasSliced());
}

TEST_F(SliceableTest, APlaneThatMissesMakesNothing) {
    Sliceable& s = MakeBox();
    // Counted once the crate exists, so a leftover piece would raise the number.
    const size_t objects = engine.ObjectCount();
    int calls = 0;
    s.Slice({{0, 1, 0}, {5, 3, 0}}, [&](const SliceResult& r) {
        ++calls;
        EXPECT_FALSE(r.sliced);
        EXPECT_FALSE(r.outObjectNeg.IsSet());
    });
    engine.RunFrames(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(engine.ObjectCount(), objects);
    EXPECT_TRUE(s.GetComponent<TestMesh>()->IsEnabled());
}

TEST_F(SliceableTest, TheCallbackIsDroppedWhenTheSliceableIsDestroyedFirst) {
    Sliceable& s = MakeBox();
    SceneObject& crate = s.Owner();
    int calls = 0;
    s.Slice({{0, 1, 0}, {5, 0, 0}}, [&](const SliceResult&) { ++calls; });
    // Destroyed between the request and the frame that would answer it; the request must also
    // leave the queue.
    engine.Destroy(crate);
    engine.RunFrames(2);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(engine.System<SliceSystem>().Pending(), 0u);
}

TEST_F(SliceableTest, BadRequestsAnswerNotSlicedWithOneWarning) {
    struct Case {
        const char* expect;
        bool withMesh;
        SlicePlane plane;
    };
    const Case cases[] = {
        {"zero normal", true, {{0, 0, 0}, {5, 0, 0}}},
        {"draws no mesh", false, {{0, 1, 0}, {5, 0, 0}}},
    };
    // Each round adds another Crate to the same engine but opens its own LogCapture, so the count
    // of one holds per case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expect);
        Sliceable& s = MakeBox();
        if (!c.withMesh) s.GetComponent<TestMesh>()->SetEnabled(false);
        LogCapture log;
        int calls = 0;
        s.Slice(c.plane, [&](const SliceResult& r) {
            ++calls;
            EXPECT_FALSE(r.sliced);
        });
        engine.RunFrames(1);
        EXPECT_EQ(calls, 1);
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains(c.expect));
        EXPECT_TRUE(log.Contains("Sliceable 'Crate'"));
    }
}

TEST_F(SliceableTest, ASkinnedPieceDeformsWithItsOwnCopyOfTheSkeleton) {
    SceneObject& boss = engine.CreateObject("Boss");
    SceneObject& bone0 = engine.CreateObject("Bone0", &boss);
    SceneObject& bone1 = engine.CreateObject("Bone1", &boss);
    SceneObject& body = engine.CreateObject("Body", &boss);
    auto bar = SkinnedBar();
    auto& skin = body.AddComponent<TestMesh>();
    skin.mesh = bar;
    skin.bones = {Ref<SceneObject>(bone0), Ref<SceneObject>(bone1)};
    auto& s = boss.AddComponent<Sliceable>();
    s.SetRig(std::make_shared<TestRig>());
    bone1.SetLocalPosition(Vec3(0, 2, 0)); // the pose: the bar bends up towards its right end

    SliceResult got;
    // In this pose a point rises by its x: the underside runs from y = -0.5 to 1.5 and the top
    // from 0.5 to 2.5. The plane at 0.75 crosses that slanted bar, but would miss the unposed one,
    // which ends at 0.5.
    s.Slice({{0, 1, 0}, {0, 0.75f, 0}}, [&](const SliceResult& r) { got = r; });
    engine.RunFrames(1);
    ASSERT_TRUE(got.sliced);
    SceneObject& piece = *got.outObjectPos;
    auto* pieceSkin = piece.Find("Body")->GetComponent<TestMesh>();
    ASSERT_NE(pieceSkin, nullptr);
    ASSERT_EQ(pieceSkin->bones.size(), 2u);
    // Its own bones, not the original's.
    EXPECT_NE(pieceSkin->bones[1].Get(), &bone1);
    EXPECT_TRUE(pieceSkin->bones[1]->IsChildOf(piece));
    // In the original's pose, the piece is drawn above the plane, its cap on it.
    float lowest = 1e9f;
    for (const Vec3& p : Drawn(*pieceSkin)) lowest = std::min(lowest, p.y);
    EXPECT_NEAR(lowest, 0.75f, 1e-4f);
    // Moving the piece's bone deforms the piece only.
    const std::vector<Vec3> before = Drawn(*pieceSkin);
    pieceSkin->bones[1]->SetLocalPosition(Vec3(0, 3, 0));
    const std::vector<Vec3> after = Drawn(*pieceSkin);
    float moved = 0;
    // The bone goes up by 1 and a vertex follows by its weight, x / 2, so the far end at x = 2
    // moves the full 1.
    for (size_t i = 0; i < before.size(); ++i) moved = std::max(moved, after[i].y - before[i].y);
    EXPECT_GT(moved, 0.5f);
    EXPECT_EQ(bone1.LocalPosition(), Vec3(0, 2, 0));
    EXPECT_NE(piece.GetComponent<PieceBody>(), nullptr);
}

} // namespace

/*
 * Checks that a player picks its mesh from the time, the duration and the frame count, and that
 * animations load from JSON and from a compact binary file. The playback tests build frames in
 * memory, put a filter and a player on a fresh object and step the engine by hand. The content
 * tests write their files first and only then start an engine on that folder. Meshes are often
 * compared by pointer, because the player hands the animation's shared frames to the filter
 * without copying them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "GameTestEngine.h"
#include "MeshAnimator/MeshAnimation.h"
#include "MeshAnimator/MeshAnimationFile.h"
#include "MeshAnimator/MeshAnimator.h"
#include "RegisterComponents.h"
#include "TestSupport.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/AssetCatalogue.h"
#include "engine/render/MeshFilter.h"

using MeshAnimator::MeshAnimation;
using Player = MeshAnimator::MeshAnimator;

namespace {

// A triangle moved up by its frame number, so each frame's mesh is told apart by its data too.
std::shared_ptr<engine::Mesh> FrameMesh(int frame) {
    auto mesh = std::make_shared<engine::Mesh>();
    const float y = static_cast<float>(frame);
    mesh->positions = {{0, y, 0}, {0, y + 1, 0}, {1, y, 0}};
    mesh->normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    mesh->colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    mesh->submeshes = {engine::SubMesh{{0, 1, 2}}};
    // The positions were filled in directly, so the bounds are worked out from them here.
    mesh->RecalculateBounds();
    return mesh;
}

// Zero frames is allowed and gives an animation that exists but is empty, which the tests of a
// player with nothing to show rely on.
std::shared_ptr<MeshAnimation> Animation(int frames) {
    auto animation = std::make_shared<MeshAnimation>();
    for (int f = 0; f < frames; ++f) animation->frames.emplace_back(FrameMesh(f));
    return animation;
}

struct MeshAnimatorTest : ::testing::Test {
    engine::LogCapture quiet;
    GameTestEngine engine;
    MeshAnimatorTest() {
        engine::RegisterModules(engine::AllModules());
        RegisterGameTypes();
    }

    // A player on an object of its own, enabled at once (so at a random phase).
    Player& Make(std::shared_ptr<MeshAnimation> animation, float duration = 1.0f, bool active = true) {
        auto& object = engine.CreateObject("Enemy");
        // Kept inactive while the components are added and filled in. The player shows its first
        // frame when it is enabled, so its filter, animation and duration must be in place by
        // then.
        object.SetActive(false);
        auto& filter = object.AddComponent<engine::MeshFilter>();
        auto& player = object.AddComponent<Player>();
        player.meshFilter = engine::Ref<engine::MeshFilter>(&filter);
        player.meshAnimation = engine::AssetRef<MeshAnimation>(std::move(animation));
        player.duration = duration;
        object.SetActive(active);
        return player;
    }
    // Shows the frame for `time`: the step picks the frame before adding the frame's delta.
    int FrameAt(Player& player, float time) {
        player.SetTime(time);
        engine.Frame(1.0f / 60.0f);
        return player.CurrentFrame();
    }
};

TEST_F(MeshAnimatorTest, EnablingShowsFrameZeroAndStartsAtARandomPhaseWithinTheDuration) {
    auto animation = Animation(30);
    Player& player = Make(animation, 2.0f);
    // No engine frame has run yet, so this is the mesh set on enabling: frame 0, whatever random
    // time was chosen.
    EXPECT_EQ(player.MeshFilter()->GetMesh(), (*animation)[0]);
    EXPECT_GE(player.Time(), 0.0f);
    EXPECT_LE(player.Time(), 2.0f);
}

TEST_F(MeshAnimatorTest, TheFrameFollowsTheTimeAndWrapsAtTheDuration) {
    auto animation = Animation(30);
    Player& player = Make(animation, 1.0f);
    struct Case {
        float time;
        int frame;
    };
    // With 30 frames in 1 s the frame is the whole part of time x 30: 0.0333 gives 0.999 and so
    // frame 0, while 0.0334 gives 1.002 and so frame 1. A time at or past the duration restarts at
    // 0 and does not carry the rest over; 1.3 would otherwise show frame 9.
    for (Case c : {Case{0.0f, 0}, Case{0.5f, 15}, Case{0.999f, 29}, Case{1.0f, 0}, Case{1.3f, 0}, Case{0.0333f, 0},
                   Case{0.0334f, 1}}) {
        EXPECT_EQ(FrameAt(player, c.time), c.frame) << "time " << c.time;
        EXPECT_EQ(player.MeshFilter()->GetMesh(), (*animation)[c.frame]) << "time " << c.time;
    }
    // Played on: each frame adds its delta, and a pass wraps back to frame 0.
    player.SetTime(0.99f);
    engine.Frame(0.02f); // shows 29 (0.99), then time 1.01
    EXPECT_EQ(player.CurrentFrame(), 29);
    engine.Frame(0.02f); // 1.01 >= 1: back to 0
    EXPECT_EQ(player.CurrentFrame(), 0);
    // The time went back to 0 before the delta of 0.02 was added, so the 0.01 by which it had
    // overshot is dropped.
    EXPECT_NEAR(player.Time(), 0.02f, 1e-6f);
}

TEST_F(MeshAnimatorTest, ATimeJustUnderTheDurationNeverIndexesPastTheLastFrame) {
    // In single precision (1 / d) x t x n can round up to n for t just under d: find such cases
    // so the test shows the fault it guards against, then check the player's index stays in range.
    int roundedUp = 0;
    for (int frames : {7, 24, 29, 30, 31, 60, 97}) {
        for (float d = 0.05f; d < 5.0f; d += 0.0137f) {
            const float oneDiv = 1.0f / d;
            // The largest float below d, the worst case that still counts as inside the duration.
            const float t = std::nextafter(d, 0.0f);
            // The grouping matters, since rounding depends on the order of the products.
            // Truncating a product that rounded up to `frames` would give an index one past the
            // end.
            const float naive = (oneDiv * t) * static_cast<float>(frames);
            if (static_cast<int>(naive) >= frames) ++roundedUp;
            const int index = Player::FrameIndex(oneDiv, t, frames);
            ASSERT_GE(index, 0);
            ASSERT_LT(index, frames) << "duration " << d << " frames " << frames;
        }
    }
    // Guards the test itself: if no pair of values rounded up, the range checks above would pass
    // without ever needing the clamp.
    EXPECT_GT(roundedUp, 0) << "no rounding case found; the clamp is untested";
    // FrameIndex clamps and does not wrap: a time equal to the duration gives the last frame, 29.
    // Going back to 0 is the player's step. Negative and NaN times give 0, so the result can be
    // used as an index when there is at least one frame.
    EXPECT_EQ(Player::FrameIndex(1.0f, 1.0f, 30), 29);
    EXPECT_EQ(Player::FrameIndex(1.0f, -0.1f, 30), 0);
    EXPECT_EQ(Player::FrameIndex(1.0f, std::nanf(""), 30), 0);
}

TEST_F(MeshAnimatorTest, PlayingAssignsTheSharedFramesWithoutCopyingOrChangingThem) {
    auto animation = Animation(4);
    std::vector<uint64_t> versions;
    // Taken before any player exists, so a change made to a shared mesh by enabling or by playing
    // would show as a different version.
    for (int f = 0; f < 4; ++f) versions.push_back((*animation)[f]->Version());
    Player& player = Make(animation, 0.4f);
    Player& other = Make(animation, 0.4f);
    // 50 steps of 0.03 s are 1.5 s, which takes both players through the 0.4 s animation several
    // times.
    for (int i = 0; i < 50; ++i) engine.Frame(0.03f);
    EXPECT_EQ(player.MeshFilter()->GetMesh(), (*animation)[player.CurrentFrame()]) << "the frame itself, not a copy";
    EXPECT_EQ(other.MeshFilter()->GetMesh(), (*animation)[other.CurrentFrame()]);
    for (int f = 0; f < 4; ++f) {
        EXPECT_EQ((*animation)[f]->Version(), versions[static_cast<size_t>(f)]);
        EXPECT_EQ((*animation)[f]->positions[0].y, static_cast<float>(f));
    }
}

TEST_F(MeshAnimatorTest, ASingleFrameAlwaysShowsAndTwoPlayersUsuallyDiffer) {
    auto single = Animation(1);
    Player& one = Make(single, 1.0f);
    // 40 steps of 0.037 s are 1.48 s, so the time passes the 1 s duration at least once from any
    // starting phase.
    for (int i = 0; i < 40; ++i) {
        engine.Frame(0.037f);
        ASSERT_EQ(one.CurrentFrame(), 0);
    }
    auto animation = Animation(30);
    int differ = 0;
    for (int i = 0; i < 10; ++i) {
        Player& a = Make(animation);
        Player& b = Make(animation);
        engine.Frame(1.0f / 60.0f);
        if (a.CurrentFrame() != b.CurrentFrame()) ++differ;
    }
    // The phases are random, so equal frames are possible. If they spread evenly over 30 frames a
    // pair agrees about once in 30, which leaves wide room below ten.
    EXPECT_GE(differ, 7);
}

TEST_F(MeshAnimatorTest, ChangingTheAnimationTakesEffectAtTheNextFrameAndReEnablingRestartsAtFrameZero) {
    auto first = Animation(10);
    auto second = Animation(10);
    Player& player = Make(first);
    player.SetMeshAnimation(engine::AssetRef<MeshAnimation>(second));
    // 0.55 x 10 is 5.5, the middle of frame 5, so rounding cannot move it to a neighbour.
    FrameAt(player, 0.55f);
    EXPECT_EQ(player.MeshFilter()->GetMesh(), (*second)[5]);
    player.SetEnabled(false);
    // Enabling shows frame 0 at once; no engine frame runs before the check.
    player.SetEnabled(true);
    EXPECT_EQ(player.MeshFilter()->GetMesh(), (*second)[0]);
}

TEST_F(MeshAnimatorTest, WithoutAnimationFramesOrDurationThePlayerDoesNothing) {
    // A mesh that belongs to none of the animations, so if the player touches the filter at all,
    // the pointer comparison sees it.
    auto keep = FrameMesh(99);
    struct Case {
        const char* name;
        std::shared_ptr<MeshAnimation> animation;
        float duration;
    };
    for (const Case& c : {Case{"no animation", nullptr, 1.0f}, Case{"no frames", Animation(0), 1.0f},
                          Case{"zero duration", Animation(5), 0.0f}, Case{"negative duration", Animation(5), -1.0f}}) {
        auto& object = engine.CreateObject("Enemy");
        object.SetActive(false);
        auto& filter = object.AddComponent<engine::MeshFilter>();
        filter.SetMesh(keep);
        auto& player = object.AddComponent<Player>();
        player.meshFilter = engine::Ref<engine::MeshFilter>(&filter);
        // For the null case the field keeps its default, which is how a player with nothing
        // assigned looks.
        if (c.animation) player.meshAnimation = engine::AssetRef<MeshAnimation>(c.animation);
        player.duration = c.duration;
        object.SetActive(true);
        for (int i = 0; i < 5; ++i) engine.Frame(0.1f);
        EXPECT_EQ(filter.GetMesh(), keep.get()) << c.name;
        // -1 means that no frame has been shown, which keeps it apart from a player standing at
        // frame 0.
        EXPECT_EQ(player.CurrentFrame(), -1) << c.name;
    }
}

// Holds no engine of its own, because each test has to write its files before it starts one. The
// types are registered here so that the names in the JSON can be found.
struct MeshAnimationContentTest : ::testing::Test {
    test::TempDir dir;
    MeshAnimationContentTest() {
        engine::RegisterModules(engine::AllModules());
        RegisterGameTypes();
    }
};

TEST_F(MeshAnimationContentTest, AnAnimationWithoutFramesAndAPlayerOfItAreReportedNamingFileAndField) {
    test::WriteFile(dir.File("Empty.asset.json"), R"({"type": "MeshAnimation", "fields": {"frames": []}})");
    test::WriteFile(dir.File("Tri.mesh.json"), R"({"positions": [[0,0,0],[0,1,0],[1,0,0]], "submeshes": [[0,1,2]]})");
    test::WriteFile(dir.File("One.asset.json"), R"({"type": "MeshAnimation", "fields": {"frames": ["Tri"]}})");
    test::WriteFile(dir.File("Enemy.scene.json"), R"({"objects": [
        {"name": "Body", "id": 1, "components": [
            {"type": "MeshFilter", "id": 2},
            {"type": "MeshAnimator", "fields": {"meshAnimation": "Empty", "meshFilter": {"ref": 2}, "duration": 0}}]}]})");
    // Starts before the engine, so that anything reported while content is being read is captured
    // too.
    engine::LogCapture log;
    engine::EngineSettings settings;
    settings.contentRoots = {dir.Path()};
    GameTestEngine engine(settings);

    // The good animation is asked for first: the check for zero errors holds only until the empty
    // one has been loaded.
    auto one = engine.System<engine::AssetCatalogue>().Get<MeshAnimation>("One");
    ASSERT_TRUE(one);
    ASSERT_EQ(one->FrameCount(), 1);
    EXPECT_EQ((*one)[0]->VertexCount(), 3u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);

    auto empty = engine.System<engine::AssetCatalogue>().Get<MeshAnimation>("Empty");
    // An animation without frames is reported but still handed out, so callers have to cope with a
    // count of 0.
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->FrameCount(), 0);
    EXPECT_TRUE(log.Contains("Empty.asset.json")) << testing::PrintToString(log.Lines());
    EXPECT_TRUE(log.Contains("MeshAnimation.frames: has no frames"));

    // Clears the messages about the empty asset, so the ones checked below must come from the
    // scene and its player.
    log.Clear();
    engine.Scenes().LoadSceneAsync("Enemy");
    // The load is asynchronous, so frames have to run before the scene's objects and messages
    // exist.
    engine.RunFrames(3);
    EXPECT_TRUE(log.Contains("Enemy.scene.json")) << testing::PrintToString(log.Lines());
    EXPECT_TRUE(log.Contains("MeshAnimator.duration: must be > 0"));
    EXPECT_TRUE(log.Contains("MeshAnimator.meshAnimation: 'Empty' has no frames"));
    auto* player = engine.FindFirst<Player>();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->CurrentFrame(), -1);
}

TEST_F(MeshAnimationContentTest, TheCompactFileLoadsByNameAndADamagedOneIsRefusedNamingTheFile) {
    std::vector<std::shared_ptr<engine::Mesh>> frames = {FrameMesh(0), FrameMesh(1), FrameMesh(2)};
    ASSERT_TRUE(MeshAnimator::WriteMeshAnimationFile(dir.File("Cut.meshanim"), frames));
    engine::EngineSettings settings;
    settings.contentRoots = {dir.Path()};
    GameTestEngine engine(settings);
    auto cut = engine.System<engine::AssetCatalogue>().Get<MeshAnimation>("Cut");
    ASSERT_TRUE(cut);
    ASSERT_EQ(cut->FrameCount(), 3);
    for (int f = 0; f < 3; ++f) {
        EXPECT_EQ((*cut)[f]->positions, frames[static_cast<size_t>(f)]->positions);
        EXPECT_EQ((*cut)[f]->normals, frames[static_cast<size_t>(f)]->normals);
        // Every frame is the same triangle moved upwards, so the indices of frame 0 serve for them
        // all.
        EXPECT_EQ((*cut)[f]->submeshes[0].indices, frames[0]->submeshes[0].indices);
        EXPECT_TRUE((*cut)[f]->Check());
    }

    // The same frames in the first version of the file, every frame as it is, load alike.
    std::string bytes = test::ReadFile(dir.File("Cut.meshanim"));
    // Three vertices of six floats, position and normal, make 72 bytes a frame, so the three
    // frames take up the last 216 bytes of the file.
    const size_t frameBytes = frames[0]->VertexCount() * 6 * sizeof(float);
    std::string first = bytes.substr(0, bytes.size() - frames.size() * frameBytes);
    const uint32_t one = 1;
    // The version is the four bytes from offset 10. It is overwritten in place with 1 so that the
    // reader takes the older path for the plain frames appended below.
    first.replace(10, 4, reinterpret_cast<const char*>(&one), 4);
    for (const auto& frame : frames) {
        // Half of a frame's bytes are its positions and the other half its normals, 36 each here.
        // This relies on both being stored as three packed floats.
        first.append(reinterpret_cast<const char*>(frame->positions.data()), frameBytes / 2);
        first.append(reinterpret_cast<const char*>(frame->normals.data()), frameBytes / 2);
    }
    test::WriteFile(dir.File("Old.meshanim"), first);
    auto old = MeshAnimator::ReadMeshAnimationFile(dir.File("Old.meshanim"));
    ASSERT_TRUE(old) << old.ErrorMessage();
    for (int f = 0; f < 3; ++f) {
        EXPECT_EQ((*old.Value())[f]->positions, frames[static_cast<size_t>(f)]->positions);
        EXPECT_EQ((*old.Value())[f]->normals, frames[static_cast<size_t>(f)]->normals);
    }

    struct Case {
        const char* name;
        std::string data;
        const char* message;
    };
    for (const Case& c :
         {Case{"truncated", bytes.substr(0, bytes.size() - 5), "is cut short"},
          Case{"not one", "hello", "bad signature"}, Case{"trailing", bytes + "x", "unexpected bytes"}}) {
        // The same path is rewritten for each case, and the file is read directly and not through
        // the catalogue, so the result carries the error text to check.
        test::WriteFile(dir.File("Bad.meshanim"), c.data);
        auto r = MeshAnimator::ReadMeshAnimationFile(dir.File("Bad.meshanim"));
        ASSERT_FALSE(r) << c.name;
        // The message must name the file as well as the reason, so that a damaged asset can be
        // found from the log alone.
        EXPECT_NE(r.ErrorMessage().find("Bad.meshanim"), std::string::npos) << r.ErrorMessage();
        EXPECT_NE(r.ErrorMessage().find(c.message), std::string::npos) << r.ErrorMessage();
    }
}

} // namespace

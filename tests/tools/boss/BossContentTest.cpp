// The boss's generated content: every colour's template instantiates without a report, the body
// is a sound skinned mesh in its accent colour and of a boss's size, the controller idles and
// holds its death, and the three knives cut the body along clearly different planes.
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "GameTestEngine.h"
#include "RegisterComponents.h"
#include "Runtime/CutableSystem/CutableBoss.h"
#include "TestEngine.h"
#include "TestSupport.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/geometry/Mesh.h"
#include "engine/io/AssetCatalogue.h"
#include "engine/render/MeshRenderer.h"
#include "engine/slicing/Knife.h"
#include "engine/slicing/MeshSlicer.h"

using Bladeway::Runtime::CutableSystem::CutableBoss;
using engine::Knife;

namespace {

// The level scenes instantiate these names: the enemies' palette, in level order.
const char* const kColours[] = {"Red",  "Purple", "Orange", "Blue",    "Green",
                                "Pink", "Teal",   "Yellow", "Magenta", "Crimson"};

struct BossContent : ::testing::Test {
    engine::LogCapture log;
    GameTestEngine engine{GameTestSettings(), GameplayModules()};
    template <class T> std::shared_ptr<T> Get(const std::string& name) {
        auto loaded = engine.System<engine::AssetCatalogue>().Load(name);
        EXPECT_TRUE(loaded) << name << " does not load: " << (loaded ? "" : loaded.ErrorMessage());
        return loaded ? std::dynamic_pointer_cast<T>(loaded.Value()) : nullptr;
    }
};

// The colour that covers most of the body's surface (linear; faces are flat-coloured).
engine::Color Dominant(const engine::Mesh& mesh) {
    // Keyed by the exact float values, which works because the triangles of a flat-coloured part
    // share identical numbers. Two nearly equal shades count as separate colours.
    std::map<std::tuple<float, float, float>, float> counts;
    for (const auto& sm : mesh.submeshes)
        for (size_t t = 0; t + 2 < sm.indices.size(); t += 3) {
            const auto& a = mesh.positions[sm.indices[t]];
            // This is twice the triangle's area: legs of 1 and 2 at a right angle give 2, not 1.
            // The factor is the same for each triangle, so the ranking does not change.
            const float area =
                glm::length(glm::cross(mesh.positions[sm.indices[t + 1]] - a, mesh.positions[sm.indices[t + 2]] - a));
            // The first corner's colour stands for the whole triangle.
            const auto& c = mesh.colors[sm.indices[t]];
            counts[{c.r, c.g, c.b}] += area;
        }
    // The mesh needs at least one triangle, so that there is an entry to return. On equal areas
    // the strict comparison keeps the earlier key, the one with the lower red, then green, then
    // blue.
    auto best = counts.begin();
    for (auto it = counts.begin(); it != counts.end(); ++it)
        if (it->second > best->second) best = it;
    return {std::get<0>(best->first), std::get<1>(best->first), std::get<2>(best->first)};
}

TEST_F(BossContent, EveryColourInstantiatesWithoutAReportWithASoundBodyInItsAccent) {
    for (const char* colour : kColours) {
        const std::string boss = std::string("Boss") + colour;
        engine::SceneObject* object = engine.InstantiateTemplate(boss);
        ASSERT_NE(object, nullptr) << boss << ": " << testing::PrintToString(log.Lines());
        EXPECT_EQ(object->Name(), boss);
        EXPECT_NE(object->GetComponent<CutableBoss>(), nullptr) << boss;
        for (const char* child : {"KnifeLeft", "KnifeRight", "KnifeCenter", "Hit", "Shadow", "Figure/Body"})
            EXPECT_NE(object->Find(child), nullptr) << boss << " lacks " << child;

        auto body = Get<engine::Mesh>(boss + "_Body");
        ASSERT_TRUE(body) << boss;
        EXPECT_TRUE(body->Check().Ok()) << boss << ": " << body->Check().ErrorMessage();
        EXPECT_TRUE(body->IsSkinned()) << boss;
        float top = 0, width = 0;
        for (const auto& p : body->positions) {
            top = std::max(top, p.y);
            width = std::max(width, std::abs(p.x) * 2);
        }
        EXPECT_GT(top, 2.6f) << boss << ": about 1.6 times an enemy's 1.8 m";
        EXPECT_LT(top, 3.1f) << boss;
        EXPECT_GT(width, 1.4f) << boss << ": a brute's shoulders";
    }
    engine.RunFrames(3);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{}) << "the templates' designer data is sound";

    const engine::Color red = Dominant(*Get<engine::Mesh>("BossRed_Body"));
    const engine::Color blue = Dominant(*Get<engine::Mesh>("BossBlue_Body"));
    EXPECT_GT(red.r, 2 * std::max(red.g, red.b)) << "most of the red boss is red";
    EXPECT_GT(blue.b, 2 * std::max(blue.r, blue.g)) << "most of the blue boss is blue";

    auto controller = Get<engine::AnimatorController>("BossController");
    ASSERT_TRUE(controller);
    ASSERT_EQ(controller->layers.size(), 1u);
    const auto& layer = controller->layers[0];
    EXPECT_EQ(layer.defaultState, "Idle");
    const int idle = controller->FindStateByName(0, "Idle"), death = controller->FindStateByName(0, "Death");
    ASSERT_GE(idle, 0);
    ASSERT_GE(death, 0);
    EXPECT_TRUE(layer.states[static_cast<size_t>(idle)].loop);
    EXPECT_FALSE(layer.states[static_cast<size_t>(death)].loop) << "the death pose holds";
}

TEST_F(BossContent, TheThreeKnivesCutTheBodyClearlyDifferently) {
    engine::SceneObject* boss = engine.InstantiateTemplate("BossGreen");
    ASSERT_NE(boss, nullptr);
    auto body = Get<engine::Mesh>("BossGreen_Body");
    ASSERT_TRUE(body);
    // Height of a knife's plane across the boss at x (in front, at the knife's depth).
    auto heightAt = [](const Knife& k, float x) {
        // Solves n · (q - p) = 0 for y at the knife's own z, so n.y must not be zero. With n = (1,
        // 1, 0) and p = (0, 1.75, 0), x = -0.5 gives 2.25 and x = 0.5 gives 1.25.
        const engine::Vec3 n = glm::cross(k.MoveDirection(), k.BladeDirection()), p = k.Position();
        return p.y - n.x * (x - p.x) / n.y;
    };
    struct Case {
        const char* knife;
        // Only the sign is used: it picks the branch below and is not the expected size of the
        // drop.
        float leftMinusRight;
    };
    for (Case c : {Case{"KnifeLeft", 1}, Case{"KnifeRight", -1}, Case{"KnifeCenter", 0}}) {
        const Knife* knife = boss->Find(c.knife)->GetComponent<Knife>();
        ASSERT_NE(knife, nullptr) << c.knife;
        // The normal is built from the same cross product as in heightAt, so the slice and the
        // measured heights describe one plane.
        const engine::SlicePlane plane{glm::cross(knife->MoveDirection(), knife->BladeDirection()), knife->Position()};
        const engine::MeshSliceResult cut = engine::MeshSlicer::Slice(*body, plane);
        EXPECT_TRUE(cut.sliced) << c.knife << " passes through the body at rest";
        // The two samples are one metre apart, so the drop equals the slope, and 0.5 means a tilt
        // of about 27 degrees. Flipping the normal changes nothing, because n.x and n.y change
        // sign together.
        const float drop = heightAt(*knife, -0.5f) - heightAt(*knife, 0.5f);
        if (c.leftMinusRight > 0) EXPECT_GT(drop, 0.5f) << c.knife << ": from the upper left (-x) down to the right";
        else if (c.leftMinusRight < 0) EXPECT_LT(drop, -0.5f) << c.knife << ": from the upper right down to the left";
        else {
            EXPECT_NEAR(drop, 0.0f, 1e-4f) << c.knife << ": level";
            EXPECT_NEAR(heightAt(*knife, 0), 1.75f, 0.15f) << c.knife << ": through the waist";
        }
    }
}

TEST_F(BossContent, ACutsceneSignalOnTheBossRootSlicesTheBossByItsHookName) {
    // What a level scene does: a boss from the template and a director whose signal track is
    // bound to the boss root, calling "BossAnimatorController.Cut" at the blow.
    test::TempDir dir;
    test::WriteFile(dir.File("BossCut.asset.json"), R"({ "type": "TimelineAsset", "fields": { "duration": 2, "tracks": [
        { "name": "Boss", "type": "signal", "markers": [ {"time": 0.25, "method": "BossAnimatorController.Cut"} ] } ] } })");
    test::WriteFile(dir.File("BossCutscene.scene.json"), R"({ "objects": [
        { "template": "BossTeal", "id": 5, "name": "Boss", "position": [0, 0, 30] },
        { "name": "Cutscene", "components": [ { "type": "PlayableDirector", "fields": {
            "playableAsset": "BossCut", "playOnAwake": true, "bindings": [ {"track": "Boss", "target": {"ref": 5}} ] } } ] } ] })");
    engine.System<engine::AssetCatalogue>().AddRoot(dir.Path());
    ASSERT_NE(engine.Scenes().LoadScene("BossCutscene"), nullptr) << testing::PrintToString(log.Lines());
    auto* boss = engine.FindFirst<CutableBoss>();
    ASSERT_NE(boss, nullptr);
    for (int f = 0; f < 10 && !boss->IsCut(); ++f) engine.Frame(0.05f);
    EXPECT_TRUE(boss->IsCut());
    engine.Frame(0.05f);
    EXPECT_TRUE(boss->slicer->WasSliced());
    EXPECT_EQ(log.Lines(), std::vector<std::string>{});
    // Only the figure is sliced: the knives still hang where they were, drawn, and no piece carries
    // a copy of them or of the shadow, which goes with the cut.
    for (const char* knife : {"KnifeLeft", "KnifeRight", "KnifeCenter"}) {
        engine::SceneObject* drawn = boss->Owner().Find(std::string(knife) + "/Drawn");
        ASSERT_NE(drawn, nullptr) << knife;
        EXPECT_TRUE(drawn->GetComponent<engine::MeshRenderer>()->IsActiveAndEnabled()) << knife;
    }
    EXPECT_FALSE(boss->Owner().Find("Shadow")->ActiveSelf());
    int drawnKnives = 0;
    for (auto* renderer : engine.FindAll<engine::MeshRenderer>())
        drawnKnives += renderer->IsActiveAndEnabled() && renderer->Owner().Name() == "Drawn";
    EXPECT_EQ(drawnKnives, 3);
}

// The three knives hang in the air beside the boss, each aimed along the line it cuts (its blade
// points back towards the body), and a soft shadow lies under the boss.
TEST_F(BossContent, TheKnivesHangBesideTheBossAimedAtItAndItStandsOnItsShadow) {
    engine::SceneObject* boss = engine.InstantiateTemplate("BossGreen");
    ASSERT_NE(boss, nullptr);
    const engine::Vec3 chest(0, 1.8f, -0.9f);
    for (const char* name : {"KnifeLeft", "KnifeRight", "KnifeCenter"}) {
        engine::SceneObject* knife = boss->Find(name);
        ASSERT_NE(knife, nullptr) << name;
        EXPECT_GT(std::abs(knife->Position().x), 1.2f) << name << " hangs beside the body, not on it";
        engine::SceneObject* drawn = knife->Find("Drawn");
        ASSERT_NE(drawn, nullptr) << name;
        EXPECT_NE(drawn->GetComponent<engine::MeshRenderer>(), nullptr) << name;
        const engine::Vec3 towards = glm::normalize(chest - knife->Position());
        EXPECT_GT(glm::dot(drawn->Forward(), towards), 0.6f) << name << " points at the boss";
        const auto* plane = knife->GetComponent<Knife>();
        EXPECT_GT(std::abs(glm::dot(drawn->Forward(), plane->BladeDirection())), 0.99f)
            << name << " lies along its cut";
    }
    engine::SceneObject* shadow = boss->Find("Shadow");
    ASSERT_NE(shadow, nullptr);
    EXPECT_NEAR(shadow->Position().y, 0.02f, 0.01f) << "on the ground under the boss";
}

} // namespace

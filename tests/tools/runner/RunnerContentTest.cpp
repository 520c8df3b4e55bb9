// The runner's generated content loads and holds what the game relies on: a skinned body, blades
// with a blade submesh, clips with the footstep and hit events, and a controller with every state
// the runner template names.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "GameTestEngine.h"
#include "RegisterComponents.h"
#include "Runtime/CharacterSystem/CharacterTrigger.h"
#include "TestEngine.h"
#include "TestSupport.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/geometry/Mesh.h"
#include "engine/io/AssetCatalogue.h"

namespace {

// Loads the runner's generated assets by catalogue name into a bare engine and checks their
// structure against what the game reads from them. Get and Template serve the content tests below,
// while RunnerTemplate extends this fixture with the gameplay modules to instantiate the whole
// runner. The log is declared before the engine, so it is already capturing while the engine
// starts and outlives it at teardown; the later tests compare everything it caught.
struct RunnerContent : ::testing::Test {
    engine::LogCapture log;
    GameTestEngine engine{GameTestSettings()};

    // A failed load or a wrong type is recorded with EXPECT and gives null instead of ending the
    // test, so callers must assert the result before dereferencing it.
    template <class T> std::shared_ptr<T> Get(const std::string& name) {
        auto loaded = engine.System<engine::AssetCatalogue>().Load(name);
        EXPECT_TRUE(loaded) << name << " does not load: " << (loaded ? "" : loaded.ErrorMessage());
        auto asset = loaded ? std::dynamic_pointer_cast<T>(loaded.Value()) : nullptr;
        EXPECT_TRUE(asset) << name << " is not of the expected type";
        return asset;
    }
    // Parses without exceptions: malformed or unreadable text gives a discarded value, which the
    // caller has to test with is_discarded().
    nlohmann::json Template() {
        auto path = engine.System<engine::AssetCatalogue>().Find("Runner", "template.json");
        EXPECT_TRUE(path);
        std::ifstream in(path.value_or(""));
        return nlohmann::json::parse(in, nullptr, false);
    }
};

// The set folds repeats together: a clip with two FootR events and one FootL gives {FootL, FootR}.
// Neither the number nor the timing of events is checked through it.
std::set<std::string> EventsOf(const engine::AnimationClip& clip) {
    std::set<std::string> names;
    for (const auto& e : clip.events) names.insert(e.functionName);
    return names;
}

TEST_F(RunnerContent, MeshesAreSoundTheBodySkinnedAndEachBladeHasItsBladeSubmesh) {
    auto body = Get<engine::Mesh>("RunnerBody");
    ASSERT_TRUE(body);
    EXPECT_TRUE(body->Check().Ok()) << body->Check().ErrorMessage();
    EXPECT_TRUE(body->IsSkinned());
    EXPECT_EQ(body->bindPoses.size(), 9u);
    EXPECT_EQ(body->colors.size(), body->VertexCount());
    // Brightness here is the sum of three channels, so 0.03 in each gives 0.09 and counts as dark.
    // The starting values make an empty colour list fail both bounds below.
    float darkest = 1, brightest = 0;
    for (const auto& c : body->colors) {
        darkest = std::min(darkest, c.r + c.g + c.b);
        brightest = std::max(brightest, c.r + c.g + c.b);
    }
    EXPECT_LT(darkest, 0.1f) << "a dark body";
    EXPECT_GT(brightest, 0.5f) << "with bright accents";

    for (const char* name : {"RunnerBladeL", "RunnerBladeR"}) {
        auto blade = Get<engine::Mesh>(name);
        ASSERT_TRUE(blade);
        EXPECT_TRUE(blade->Check().Ok()) << name;
        EXPECT_EQ(blade->SubMeshCount(), 2u) << name << ": handle and blade";
        EXPECT_FALSE(blade->submeshes[1].indices.empty()) << name;
    }
}

TEST_F(RunnerContent, ClipsCarryFootstepAndHitEvents) {
    auto run = Get<engine::AnimationClip>("RunnerRun");
    ASSERT_TRUE(run);
    // Equality works both ways: a missing event fails, and so does an extra one.
    EXPECT_EQ(EventsOf(*run), (std::set<std::string>{"FootR", "FootL"}));
    for (const char* attack :
         {"RunnerAttackL", "RunnerAttackC", "RunnerAttackR", "RunnerAttackL2", "RunnerAttackC2", "RunnerAttackR2"}) {
        auto clip = Get<engine::AnimationClip>(attack);
        ASSERT_TRUE(clip);
        EXPECT_EQ(EventsOf(*clip), (std::set<std::string>{"Hit"})) << attack;
    }
    for (const char* other : {"RunnerStand", "RunnerFury", "RunnerCutSceneIdle"})
        EXPECT_TRUE(Get<engine::AnimationClip>(other));
}

TEST_F(RunnerContent, TheControllerHasEveryStateTheTemplateNamesAndStartsStanding) {
    auto controller = Get<engine::AnimatorController>("RunnerController");
    ASSERT_TRUE(controller);
    // Has to stop the test on a mismatch, because layers[0] is indexed from here on.
    ASSERT_EQ(controller->layers.size(), 1u);
    std::set<std::string> states;
    for (const auto& s : controller->layers[0].states) {
        states.insert(s.name);
        EXPECT_TRUE(s.clip.Get()) << s.name << " has no clip";
    }
    EXPECT_EQ(controller->layers[0].defaultState, "Stand");

    const nlohmann::json runner = Template();
    ASSERT_FALSE(runner.is_discarded());
    nlohmann::json fields;
    // Only direct children of the template's root are searched. If none carries the component,
    // fields stays null and the is_object() assertion below catches it.
    for (const auto& child : runner.at("root").at("children"))
        if (child.contains("components"))
            for (const auto& c : child.at("components"))
                if (c.at("type") == "CharacterAnimatorController") fields = c.at("fields");
    ASSERT_TRUE(fields.is_object());
    const nlohmann::json* driver = &fields;
    std::vector<std::string> named;
    for (const char* list : {"baseAttacksNames", "additionalAttacksNames"}) {
        ASSERT_EQ((*driver)[list].size(), 3u) << list;
        for (const auto& n : (*driver)[list]) named.push_back(n);
    }
    for (const char* single : {"furyStateName", "idleStateName", "cutSceneIdleName"})
        named.push_back((*driver)[single]);
    // One-way check: the controller may have states the template doesn't name, but each of the
    // nine collected names must exist.
    for (const auto& n : named) EXPECT_TRUE(states.count(n)) << "the controller lacks state " << n;
    EXPECT_EQ((*driver)["triggers"].size(), 3u);
}

} // namespace

namespace {

// Adds the gameplay modules, which templates need for their components, and a temporary catalogue
// root for files a test writes. The directory belongs to the derived part, so it is removed before
// the engine is destroyed.
struct RunnerTemplate : RunnerContent {
    test::TempDir dir;
    RunnerTemplate() {
        engine::Assemble(engine, GameplayModules());
        engine.System<engine::AssetCatalogue>().AddRoot(dir.Path());
    }
};

TEST_F(RunnerTemplate, InstantiatesWithoutAReport) {
    engine::SceneObject* runner = engine.InstantiateTemplate("Runner");
    ASSERT_TRUE(runner) << testing::PrintToString(log.Lines());
    // A few frames run first so that complaints raised after instantiation also reach the log.
    engine.RunFrames(3);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{}) << "the template's designer data is sound";
    EXPECT_EQ(runner->GetComponentsInChildren<Bladeway::Runtime::CharacterSystem::CharacterTrigger>().size(), 4u);
}

TEST_F(RunnerTemplate, BrokenDesignerDataInALevelIsReportedByFileObjectAndField) {
    test::WriteFile(dir.File("BrokenRunner.scene.json"), R"({"objects": [
        {"template": "Runner", "id": 1, "name": "Runner", "overrides": [
            {"type": "Character", "fields": {"accelerationDuration": 0, "furyModeThreshold": -1, "bladeSubmeshIndex": 5}}]}]})");
    // The scene was written after the root was added, so the catalogue must scan again before it
    // can be loaded by name.
    engine.System<engine::AssetCatalogue>().Rescan();
    ASSERT_NE(engine.Scenes().LoadScene("BrokenRunner"), nullptr);
    const std::vector<std::string> fields = {"Character.accelerationDuration", "Character.furyModeThreshold",
                                             "Character.bladeSubmeshIndex"};
    const std::vector<std::string> lines = log.Lines();
    // Exactly one line per broken field, in the order of the list above. The log also covers
    // engine start, so any unrelated message breaks the count.
    ASSERT_EQ(lines.size(), fields.size()) << testing::PrintToString(lines);
    for (size_t i = 0; i < fields.size(); ++i) {
        const std::string& line = lines[i];
        EXPECT_NE(line.find(".json: object 'Runner': "), std::string::npos)
            << "names the file and the object: " << line;
        EXPECT_NE(line.find(fields[i]), std::string::npos) << line;
    }
}

} // namespace

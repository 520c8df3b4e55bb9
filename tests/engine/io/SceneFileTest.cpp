/*
 * Exercises loading and copying of scenes by writing JSON into a temporary folder, running it
 * through an engine instance, and comparing the resulting objects, fields, references and logged
 * errors. Probe gathers many kinds of field in one component, so the JSON in the tests can reach
 * them through a single type. The fixture registers the types and writes a shared asset and
 * template before each test. Load then adds a scene file, starts an engine if there is none yet,
 * rescans the catalogue and loads by name. Tests that need live objects beforehand call Start
 * first.
 */
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "TestSupport.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/AssetCatalogue.h"
#include "engine/io/FieldVisitor.h"
#include "engine/io/ValidationContext.h"
#include "io/SceneFile.h"

namespace {

enum class Mode { Walk = 0, Run = 1 };

// Neither a component nor an asset: having Fields is what lets it serve as the element type of
// Probe's path list.
struct Waypoint {
    engine::Vec3 at{0, 0, 0};
    float wait = 0;
    void Fields(engine::FieldVisitor& f) {
        f("at", at);
        f("wait", wait);
    }
};

struct Settings final : engine::Asset {
    int count = 0;
    void Fields(engine::FieldVisitor& f) override { f("count", count); }
};

struct Probe final : engine::Component {
    static constexpr std::string_view RegisteredName = "Probe";
    int number = 0;
    // Starts at 1 because Validate rejects zero; Probes whose JSON leaves speed out, such as the
    // one in the Thing template, still pass.
    float speed = 1;
    std::string label;
    engine::Vec3 offset{0, 0, 0};
    engine::Color tint;
    Mode mode = Mode::Walk;
    engine::Ref<engine::SceneObject> target;
    engine::Ref<Probe> buddy;
    std::vector<int32_t> list;
    std::vector<Waypoint> path;
    engine::AssetRef<Settings> settings;

    // These strings are the keys used in the JSON and they reappear in the expected error paths,
    // so renaming one means changing both.
    void Fields(engine::FieldVisitor& f) override {
        f("number", number);
        f("speed", speed);
        f("label", label);
        f("offset", offset);
        f("tint", tint);
        f("mode", mode);
        f("target", target);
        f("buddy", buddy);
        f("list", list);
        f("path", path);
        f("settings", settings);
    }
    void Validate(engine::ValidationContext& ctx) override {
        if (speed <= 0) ctx.Error("speed", "must be > 0");
    }
};

struct SceneFileTest : ::testing::Test {
    test::TempDir dir;
    // Declared after dir, so it is destroyed first and the engine is gone before its content
    // folder object. Null until Start runs.
    std::unique_ptr<TestEngine> engine;

    void SetUp() override {
        // The registry is a process-wide instance and this runs before each test, so registering
        // the same type again has to be harmless.
        engine::ComponentRegistry::Instance().Register<Probe>();
        engine::AssetCatalogue::RegisterType<Settings>("Settings");
        test::WriteFile(dir.File("Tuning.asset.json"), R"({"type": "Settings", "fields": {"count": 7}})");
        // Ids here are local to the template: target's ref 2 means Hand, even though a scene may
        // give id 2 to another object.
        test::WriteFile(dir.File("Thing.template.json"), R"({"root": {"name": "Thing", "id": 1,
            "components": [{"type": "Probe", "fields": {"number": 5, "target": {"ref": 2}}}],
            "children": [{"name": "Hand", "id": 2}]}})");
    }
    // Replaces any earlier engine, so references obtained from that one end here.
    engine::Engine& Start() {
        engine::EngineSettings s;
        s.contentRoots = {dir.Path()};
        engine = std::make_unique<TestEngine>(s);
        return *engine;
    }
    engine::Scene* Load(const std::string& name, const std::string& json) {
        test::WriteFile(dir.File(name + ".scene.json"), json);
        // An engine that is already running is kept, so objects created before the load stay alive
        // and can be checked afterwards.
        if (!engine) Start();
        engine->System<engine::AssetCatalogue>().Rescan();
        return engine->Scenes().LoadScene(name);
    }
};

TEST_F(SceneFileTest, FieldsOfEveryKindLoadWithReferencesAndAssets) {
    // Object A refers to id 2 before B appears in the file, so references can only be resolved
    // once later objects are known. Id 2 is also used inside the Thing template, which makes a
    // mix-up between the two id spaces visible.
    engine::Scene* scene = Load("Full", R"({"objects": [
        {"name": "A", "id": 1, "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2, "layer": 5,
         "components": [{"type": "Probe", "id": 10, "fields": {
            "number": -3, "speed": 2.5, "label": "héllo", "offset": [1, 0, -1], "tint": "#ff000080",
            "mode": 1, "target": {"ref": 2}, "buddy": {"ref": 2}, "list": [1, 2, 3],
            "path": [{"at": [0, 0, 5], "wait": 1}, {"at": [0, 0, 9]}], "settings": "Tuning"}}]},
        {"name": "B", "id": 2, "active": false, "components": [{"type": "Probe", "enabled": false}]},
        {"template": "Thing", "id": 3, "position": [0, 0, 4],
         "overrides": [{"type": "Probe", "fields": {"label": "from scene", "buddy": {"ref": 10}}}]}
    ]})");
    ASSERT_NE(scene, nullptr);
    auto* a = scene->FindObject("A")->GetComponent<Probe>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->number, -3);
    EXPECT_FLOAT_EQ(a->speed, 2.5f);
    EXPECT_EQ(a->label, "héllo");
    // The last hex pair of the tint, 80, is 128 in decimal, giving an alpha of about 0.502.
    EXPECT_NEAR(a->tint.a, 128.0f / 255, 1e-6);
    EXPECT_EQ(a->mode, Mode::Run);
    EXPECT_EQ(a->target.Get(), scene->FindObject("B"));
    ASSERT_TRUE(a->buddy);
    // The buddy ref gives B's object id, not a component id; finding a disabled Probe shows it
    // resolved to the one on B.
    EXPECT_FALSE(a->buddy->IsEnabled());
    EXPECT_EQ(a->list, (std::vector<int32_t>{1, 2, 3}));
    ASSERT_EQ(a->path.size(), 2u);
    EXPECT_FLOAT_EQ(a->path[1].at.z, 9);
    ASSERT_TRUE(a->settings);
    EXPECT_EQ(a->settings->count, 7);
    EXPECT_EQ(a->Owner().Layer(), 5);
    // The scale was written as the single number 2, which must reach the y axis too.
    EXPECT_FLOAT_EQ(a->Owner().LocalScale().y, 2);
    auto* thing = scene->FindObject("Thing")->GetComponent<Probe>();
    // The override names only label and buddy, so number keeps the template's 5.
    EXPECT_EQ(thing->number, 5);
    EXPECT_EQ(thing->label, "from scene");
    EXPECT_EQ(thing->target.Get(), scene->FindObject("Thing/Hand")) << "template refs stay inside the copy";
    // Unlike the template's own refs, ref 10 in an override is looked up among the scene's ids and
    // finds A's Probe.
    EXPECT_EQ(thing->buddy.Get(), a);
}

TEST_F(SceneFileTest, MalformedFilesFailWithOneErrorNamingFilePathAndReason) {
    struct Case {
        const char* json;
        const char* expected; // after "<file>: "
    };
    // Paths count array elements from zero. Column 28 in the first case is the second comma.
    // 3000000000 is a valid JSON integer but exceeds the 32-bit maximum of 2147483647, hence "got
    // an integer" in that message.
    const std::vector<Case> cases = {
        {R"({"objects": [ {"name": "A",, } ]})", "not valid JSON: line 1, column 28: syntax error while parsing object "
                                                 "key - unexpected ','; expected string literal"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "/objects/0/components/0/type: unknown component type 'Nope'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"speed": "fast"}}]}]})",
         "/objects/0/components/0/fields/speed: expected a number, got a string"},
        {R"({"objects": [{"components": [{"type": "Probe", "fields": {"target": {"ref": 99}}}]}]})",
         "/objects/0/components/0/fields/target: dangling reference: no object or component has id 99"},
        {R"({"objects": [{"components": [{"type": "Probe", "fields": {"path": [{"at": [1, 2]}]}}]}]})",
         "/objects/0/components/0/fields/path/0/at: expected an array of 3 numbers, got 2 elements"},
        {R"({"objects": [{"components": [{"type": "Probe", "fields": {"sped": 1}}]}]})",
         "/objects/0/components/0/fields/sped: unknown field 'sped'"},
        {R"({"objects": [{"components": [{"type": "Probe", "fields": {"number": 3000000000}}]}]})",
         "/objects/0/components/0/fields/number: expected a 32-bit integer, got an integer"},
        {R"({"objects": [{"components": [{"type": "Probe", "fields": {"settings": "Missing"}}]}]})",
         "/objects/0/components/0/fields/settings: asset 'Missing' not found in the content folders"},
        {R"({"objects": [{"template": "Nowhere"}]})",
         "/objects/0/template: asset 'Nowhere' not found in the content folders"},
        {R"({"things": []})", "/objects: a scene file needs an \"objects\" array"},
    };
    // Started explicitly because the survivor must exist before the first failing load.
    Start();
    engine->Scenes().CreateScene("Live");
    auto& survivor = engine->CreateObject("Survivor");
    for (size_t i = 0; i < cases.size(); ++i) {
        const std::string name = "Bad" + std::to_string(i);
        const size_t before = engine->ObjectCount();
        // A fresh capture per case keeps errors from earlier cases out of the count.
        engine::LogCapture capture;
        EXPECT_EQ(Load(name, cases[i].json), nullptr) << i;
        const auto errors = capture.Lines(engine::LogLevel::Error);
        // Must stop the test on a mismatch, since errors[0] is read next.
        ASSERT_EQ(errors.size(), 1u) << i;
        EXPECT_EQ(errors[0], dir.File(name + ".scene.json") + ": " + cases[i].expected) << i;
        EXPECT_EQ(engine->ObjectCount(), before) << "nothing of a failed load stays, case " << i;
    }
    EXPECT_FALSE(survivor.IsDestroyed());
    engine->RunFrames(2);
}

TEST_F(SceneFileTest, ValidateHookNamesFileObjectAndField) {
    // Has to exist before Load, because the validation error is logged during loading.
    engine::LogCapture capture;
    // A speed of -1 parses as a number, so it gets past the type check that stops "fast" and is
    // caught by Validate instead.
    engine::Scene* scene = Load("Invalid", R"({"objects": [{"name": "Runner", "children": [{"name": "Legs",
        "components": [{"type": "Probe", "fields": {"speed": -1}}]}]}]})");
    ASSERT_NE(scene, nullptr) << "a contract broken by designer data is reported, the load goes on";
    EXPECT_EQ(capture.Lines(engine::LogLevel::Error),
              (std::vector<std::string>{dir.File("Invalid.scene.json") +
                                        ": object 'Runner/Legs': Probe.speed: must be > 0"}));
}

TEST_F(SceneFileTest, InstantiateCopiesDeepAndRemapsInTreeReferences) {
    Start();
    engine::SceneObject* original = engine->InstantiateTemplate("Thing");
    ASSERT_NE(original, nullptr);
    auto& outside = engine->CreateObject("Outside");
    // Changed after instantiation, so the copy must take the object's current state rather than
    // the template's. Outside is not below original, so this reference has no counterpart in the
    // copy.
    original->GetComponent<Probe>()->buddy = engine::Ref<Probe>(&outside.AddComponent<Probe>());
    // One Waypoint: at is (1, 2, 3) and wait is 4.
    original->GetComponent<Probe>()->path = {{{1, 2, 3}, 4}};
    engine::SceneObject* copy = engine->Instantiate(*original);
    ASSERT_NE(copy, nullptr);
    auto* c = copy->GetComponent<Probe>();
    EXPECT_EQ(c->number, 5);
    EXPECT_EQ(c->target.Get(), copy->Find("Hand")) << "in-tree reference goes to the copy";
    EXPECT_EQ(c->buddy.Get(), outside.GetComponent<Probe>()) << "outside reference is kept";
    EXPECT_FLOAT_EQ(c->path.at(0).wait, 4);
    const std::string dump = engine::SceneFile::Dump(*engine->Scenes().ActiveScene());
    EXPECT_NE(dump.find("\"Hand\""), std::string::npos);
}

} // namespace

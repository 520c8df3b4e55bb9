/*
 * Checks how VFXController plays effects from a pool, copying a template only when no effect of
 * the wanted type is free, and how it recolours them; a last test checks where PlacingConfetti
 * puts its two emitters. Effects writes a small scene to a temporary directory, loads it and runs
 * one frame, after which the pool holds the hair effect from the scene. Tests then call the
 * controller and look at the pool by index: 0 is that hair effect, and copies follow in the order
 * they were made.
 */
#include "Tarn/Visual/VFXController.h"
#include "GameTestEngine.h"
#include "Tarn/Visual/PlacingConfetti.h"
#include "TestEngine.h"
#include "engine/core/Log.h"

using Tarn::Visual::VFX;
using Tarn::Visual::VFXController;
using Type = Tarn::Visual::VFXtypes::VFXTypes;

namespace {

// A controller whose holder starts with one free hair effect, with templates of hair and
// coinShower (and a second coinShower that must never be copied).
struct Effects {
    // Members are destroyed in reverse order, so the engine goes before the directory its content
    // came from. The log starts before the engine is made, so warnings given while the scene loads
    // are captured too.
    test::TempDir content;
    engine::LogCapture log;
    std::unique_ptr<GameTestEngine> e;
    VFXController* controller = nullptr;

    // Builds the JSON of one effect and uses three ids in a row: id for the object, id + 1 for its
    // particle system and id + 2 for its VFX component. Callers therefore keep their ids at least
    // three apart. PS and paintable both refer to the same particle system.
    static std::string Effect(const char* name, int id, int type, float duration, const char* extra = "") {
        return std::string(R"({"name": ")") + name + R"(", "id": )" + std::to_string(id) + extra +
               R"(, "components": [{"type": "ParticleSystem", "id": )" + std::to_string(id + 1) +
               R"(, "fields": {"playOnAwake": false, "looping": false}}, {"type": "VFX", "id": )" +
               std::to_string(id + 2) + R"(, "fields": {"type": )" + std::to_string(type) + R"(, "duration": )" +
               std::to_string(duration) + R"(, "PS": [{"ref": )" + std::to_string(id + 1) +
               R"(}], "paintable": [{"ref": )" + std::to_string(id + 1) + "}]}}]}";
    }
    explicit Effects(float coinDuration = 1) {
        // The references follow from the ids: templates 10, 20 and 30 have their VFX components at
        // 12, 22 and 32, and the holder is object 2. The templates sit under an inactive parent.
        // The two coin templates differ in duration, so a copy shows which one it came from.
        WriteIn(content, "Effects.scene.json",
                R"({"objects": [
          {"name": "Effects", "components": [{"type": "VFXController", "fields": {
              "VFXPullHolder": {"ref": 2}, "VFXs": [{"ref": 12}, {"ref": 22}, {"ref": 32}],
              "DefaultGradient": {"colorKeys": [{"color": [0, 0, 1, 1], "time": 0}]}}}]},
          {"name": "Pool", "id": 2, "children": [)" +
                    Effect("FreeHair", 40, 0, 1) + R"(]},
          {"name": "Templates", "active": false, "children": [)" +
                    Effect("Hair", 10, 0, 1) + "," + Effect("Coins", 20, 3, coinDuration) + "," +
                    Effect("MoreCoins", 30, 3, 5) + "]}]}");
        e = std::make_unique<GameTestEngine>(GameTestSettings(content.Path()));
        EXPECT_NE(e->Scenes().LoadScene("Effects"), nullptr);
        controller = e->FindFirst<VFXController>();
        e->RunFrames(1);
    }
    // The checked at() throws on a wrong index, so a pool that is smaller than expected fails the
    // test and does not read past the end.
    VFX& At(size_t i) { return *controller->vfxPull.at(i).Get(); }
    engine::ParticleColor Paint(size_t i) { return At(i).paintable.at(0)->startColor; }
};

engine::Gradient Red() { return engine::Gradient({{engine::Color(1, 0, 0, 1), 0}}, {{1, 0}}); }

} // namespace

// The pool grows from 1 to 3 with two coin showers, as the free hair effect is of another type,
// and to 4 while both are still busy. Once their time is up, the next request takes the first free
// one, at index 1, and the size stays 4.
TEST(VFXController, ThePoolGrowsOnlyWhenEveryEffectOfTheTypeIsBusy) {
    Effects fx;
    ASSERT_EQ(fx.controller->vfxPull.size(), 1u) << "the holder's effect is pooled";
    EXPECT_FALSE(fx.At(0).Owner().ActiveSelf());
    fx.controller->SetVFX(engine::Vec3(1, 2, 3), Type::coinShower);
    fx.controller->SetVFX(engine::Vec3(4, 5, 6), Type::coinShower);
    ASSERT_EQ(fx.controller->vfxPull.size(), 3u);
    EXPECT_EQ(fx.At(1).duration, 1.0f) << "copied from the first coinShower template";
    EXPECT_EQ(fx.At(1).Owner().Parent(), fx.controller->VFXPullHolder.Get());
    EXPECT_EQ(fx.At(2).Owner().Position(), engine::Vec3(4, 5, 6));
    EXPECT_TRUE(fx.At(2).inUse);
    EXPECT_TRUE(fx.At(2).PS.at(0)->IsPlaying());
    fx.controller->SetVFX(engine::Vec3(0), Type::coinShower);
    EXPECT_EQ(fx.controller->vfxPull.size(), 4u) << "both busy: a third copy";

    fx.e->RunFrames(70); // past the duration
    EXPECT_FALSE(fx.At(1).inUse);
    EXPECT_FALSE(fx.At(1).Owner().ActiveSelf());
    // An effect that has run its time is switched off, marked free and moved to this resting
    // position.
    EXPECT_EQ(fx.At(1).Owner().Position(), engine::Vec3(0, 0, 10));
    fx.controller->SetVFX(engine::Vec3(7, 7, 7), Type::coinShower);
    EXPECT_EQ(fx.controller->vfxPull.size(), 4u) << "a free effect is reused";
    EXPECT_EQ(fx.At(1).Owner().Position(), engine::Vec3(7, 7, 7));
}

TEST(VFXController, EffectsWalkedPastAreRecolouredAndSetColorIsOpaque) {
    Effects fx;
    fx.controller->SetVFX(engine::Vec3(0), Type::coinShower); // pool: FreeHair, Coins
    fx.controller->SetColor(Red());
    // The colour is changed by hand so that the next request has something to correct. The search
    // passes this hair effect on its way through the pool and gives it the controller's current
    // gradient, though it does not play it.
    fx.At(0).paintable.at(0)->startColor = engine::ParticleColor(engine::Color::White());
    fx.controller->SetVFX(engine::Vec3(0), Type::spray); // no spray template: nothing plays
    EXPECT_EQ(fx.log.Lines(engine::LogLevel::Error),
              (std::vector<std::string>{"VFX Controller doesn`t hold prefab of type: spray"}));
    EXPECT_EQ(fx.controller->vfxPull.size(), 2u);
    EXPECT_FALSE(fx.At(0).Owner().ActiveSelf()) << "the free hair was walked past, not played";
    EXPECT_EQ(fx.Paint(0).mode, engine::ParticleColorMode::RandomColor);
    EXPECT_EQ(fx.Paint(0).gradient, Red());

    // The controller's SetColor reaches each pooled effect at once and ignores the given alpha:
    // 0.5 goes in and 1 comes out.
    fx.controller->SetColor(engine::Color(1, 0, 0, 0.5f));
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(fx.Paint(i).gradient.Evaluate(0.5f), engine::Color(1, 0, 0, 1)) << "effect " << i;
        EXPECT_EQ(fx.Paint(i).mode, engine::ParticleColorMode::RandomColor);
    }
    // Called on the effect itself, SetColor leaves the mode at Gradient; the controller is what
    // sets RandomColor.
    fx.At(0).SetColor(Red());
    EXPECT_EQ(fx.Paint(0).mode, engine::ParticleColorMode::Gradient);
}

// Even with no duration the effect is in use when SetVFX returns. The reset waits for the next
// frame, so a caller can still work with the effect right after the call.
TEST(VFXController, AZeroDurationEffectIsResetOnTheNextFrame) {
    Effects fx(0);
    fx.controller->SetVFX(engine::Vec3(1), Type::coinShower);
    VFX& coins = fx.At(1);
    EXPECT_TRUE(coins.inUse);
    fx.e->RunFrames(1);
    EXPECT_FALSE(coins.inUse);
    EXPECT_FALSE(coins.Owner().ActiveSelf());
}

TEST(VFXController, TwoTemplatesOfOneTypeAreReportedOnceAtLoad) {
    Effects fx;
    int warnings = 0;
    // Each comparison adds 1 or 0, so the sum is the number of warning lines that mention the
    // type. The warning is about the second template, MoreCoins, which is never copied.
    for (auto& l : fx.log.Lines(engine::LogLevel::Warning)) warnings += l.find("coinShower") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(fx.log.Contains("MoreCoins"));
}

TEST(PlacingConfetti, EmittersArePlacedFromTheScreenEdgesAtTheNearPlane) {
    GameTestEngine e{GameTestSettings(), {engine::platform::Module()}}; // a 1080x1920 screen
    engine::SceneObject& camObject = e.CreateObject("Camera");
    camObject.SetPosition(engine::Vec3(0, 7, -9));
    camObject.SetEulerAngles(engine::Vec3(35, 0, 0));
    auto& cam = camObject.AddComponent<engine::Camera>();
    cam.nearClipPlane = 0.3f;
    engine::SceneObject& holder = e.CreateObject("Confetti");
    // The holder stays inactive until the camera, both emitters and the offset are assigned,
    // because the emitters are placed once it is switched on.
    holder.SetActive(false);
    auto& left = e.CreateObject("Left", &holder);
    auto& right = e.CreateObject("Right", &holder);
    auto& placing = holder.AddComponent<Tarn::Visual::PlacingConfetti>();
    placing.camera = &cam;
    placing.left = &left;
    placing.right = &right;
    placing.offset = 0.5f;
    holder.SetActive(true);
    // The expected points start at the left and right screen edges, x = 0 and x = 1080, at the
    // depth of the near plane. The offset of 0.5 then pushes each emitter outwards along world x,
    // and 5 is added along world z, although the camera is tilted by 35 degrees.
    const engine::Vec3 l = cam.ScreenToWorldPoint(engine::Vec3(0, 1536, 0.3f));
    const engine::Vec3 r = cam.ScreenToWorldPoint(engine::Vec3(1080, 1646, 0.3f));
    // The positions come from floating-point projection, so they are compared by distance with a
    // small tolerance and not for equality.
    auto near = [](const engine::Vec3& a, const engine::Vec3& b) { return glm::length(a - b) < 1e-4f; };
    EXPECT_TRUE(near(left.Position(), l + engine::Vec3(-0.5f, 0, 5)));
    EXPECT_TRUE(near(right.Position(), r + engine::Vec3(0.5f, 0, 5)));
}

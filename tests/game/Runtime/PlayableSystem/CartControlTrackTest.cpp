/*
 * Plays a cutscene timeline that drives a cart along a path, and checks the cart's position frame
 * by frame. The fixture writes the timeline to a temporary content folder, starts an engine on it
 * and sets up path, cart and director. A test then binds the track to an object by the track's
 * name and calls Play, after which the clip's behaviour writes the cart's position and the cart
 * places its object. The last test calls the behaviour directly, without playback, to check its
 * interpolation and the targets it ignores.
 */
#include <gtest/gtest.h>

#include "GameTestEngine.h"
#include "RegisterComponents.h"
#include "Runtime/PlayableSystem/CartControlAsset.h"
#include "Runtime/PlayableSystem/CartControlBehaviour.h"
#include "TestSupport.h"
#include "engine/camerarig/CameraPath.h"
#include "engine/camerarig/PathCart.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/AssetCatalogue.h"
#include "engine/timeline/PlayableDirector.h"
#include "engine/timeline/TimelineAsset.h"

using Bladeway::Runtime::PlayableSystem::CartControlAsset;
using Bladeway::Runtime::PlayableSystem::CartControlBehaviour;

namespace {

// A cutscene of 5 s whose "Dolly" track moves a cart from 2 to 10 between 1 s and 5 s, loaded
// from a timeline file as designers write it; the cart rides a straight 20 m path along +X.
struct CartControlTrackTest : ::testing::Test {
    // Declared first and so destroyed last: the content folder outlives the engine that reads from
    // it.
    test::TempDir dir;
    engine::LogCapture log;
    // Held by pointer because it can only be built in the constructor body, once the types are
    // registered and the settings name the folder. The cart and director pointers below refer to
    // components on this engine's objects.
    std::unique_ptr<GameTestEngine> engine;
    engine::PathCart* cart = nullptr;
    engine::PlayableDirector* director = nullptr;

    CartControlTrackTest() {
        // Both registrations come before the engine loads the timeline, because the file names its
        // asset and track types as strings.
        engine::RegisterModules(engine::AllModules());
        RegisterGameTypes();
        test::WriteFile(dir.File("Cutscene.asset.json"), R"({"type": "TimelineAsset", "fields": {
            "duration": 5,
            "tracks": [ {"name": "Dolly", "type": "CartControlTrack",
                         "clips": [ {"start": 1, "duration": 4, "sourcePosition": 2, "destinationPosition": 10} ]} ]}})");
        engine::EngineSettings settings;
        settings.contentRoots = {dir.Path()};
        engine = std::make_unique<GameTestEngine>(settings);
        engine::Assemble(*engine,
                         {engine::animation::Module(), engine::camerarig::Module(), engine::timeline::Module()});

        auto& pathObject = engine->CreateObject("Path");
        auto& path = pathObject.AddComponent<engine::CameraPath>();
        // With smoothing off, the path from the origin to x = 20 is straight, so the object's x
        // can be compared directly with the cart's position.
        path.smooth = false;
        path.waypoints.resize(2);
        path.waypoints[1].position = engine::Vec3(20, 0, 0);
        auto& cartObject = engine->CreateObject("Cart");
        cart = &cartObject.AddComponent<engine::PathCart>();
        cart->path = engine::Ref<engine::CameraPath>(&path);
        // Lies outside the clip's range of 2 to 10, so a cart the track has not touched is easy to
        // tell apart.
        cart->position = 1.5f;

        auto& directorObject = engine->CreateObject("Cutscene");
        director = &directorObject.AddComponent<engine::PlayableDirector>();
        // Playback waits for Play, so each test can set its binding first.
        director->playOnAwake = false;
        director->playableAsset = engine::AssetRef<engine::TimelineAsset>("Cutscene");
    }
};

TEST_F(CartControlTrackTest, TheCartMovesLinearlyFromSourceToDestinationOverTheClipAndHoldsTheEnd) {
    director->SetGenericBinding("Dolly", &cart->Owner());
    director->Play();
    // Time after quarter-second frames -> the cart's position (before the clip it is left alone).
    struct Case {
        double time;
        float position;
    };
    // The clip covers 8 units in 4 s. At 3 s its local time is 2, giving 2 + 8 * 2/4 = 6; at 4.5 s
    // it gives 2 + 8 * 3.5/4 = 9. The times must ascend, as the loop only steps forward, and the
    // small slack keeps rounding from adding a frame.
    for (Case c : {Case{0.5, 1.5f}, Case{1.0, 2.0f}, Case{2.0, 4.0f}, Case{3.0, 6.0f}, Case{4.5, 9.0f}}) {
        while (director->time() < c.time - 1e-9) engine->Frame(0.25f);
        EXPECT_NEAR(cart->position, c.position, 1e-5f) << "at " << c.time;
        EXPECT_NEAR(cart->Owner().Position().x, c.position, 1e-3f)
            << "placed on the path in the same frame, at " << c.time;
    }
    // The timeline's last frame is evaluated late (local time past the duration): the cart stands
    // at the destination, and stays there once the cutscene stopped.
    engine->Frame(0.3f);
    // The previous frame reached 4.8 s, still inside the clip. This one reaches 5.1 s, where an
    // unclamped lerp would give 2 + 8 * 4.1/4 = 10.2.
    engine->Frame(0.3f);
    EXPECT_FALSE(director->state() == engine::PlayState::Playing);
    EXPECT_NEAR(cart->position, 10.0f, 1e-6f);
    engine->RunFrames(5);
    EXPECT_NEAR(cart->position, 10.0f, 1e-6f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << testing::PrintToString(log.Lines());
}

TEST_F(CartControlTrackTest, ATrackUnboundOrBoundToSomethingElseChangesNothing) {
    auto& plain = engine->CreateObject("Plain");
    // The cast gives both list entries the same pointer type, without which the list's element
    // type could not be deduced.
    for (engine::SceneObject* binding : {static_cast<engine::SceneObject*>(nullptr), &plain}) {
        director->SetGenericBinding("Dolly", binding);
        director->Play();
        engine->RunFrames(200);
        EXPECT_FLOAT_EQ(cart->position, 1.5f);
        director->Stop();
    }
    EXPECT_TRUE(log.Contains("track 'Dolly' (CartControlTrack) is bound to 'Plain', which is not a PathCart"))
        << testing::PrintToString(log.Lines());
}

TEST(CartControlAssetTest, TheClipsBehaviourCarriesTheTwoPositionsAndLerpsByLocalTimeOverDuration) {
    engine::LogCapture quiet;
    GameTestEngine engine;
    auto& owner = engine.CreateObject("Cutscene");
    auto& directorComponent = owner.AddComponent<engine::PlayableDirector>();
    engine::TimelineGraph graph(directorComponent);
    CartControlAsset asset;
    asset.sourcePosition = 2;
    asset.destinationPosition = 10;
    auto behaviour = asset.CreatePlayable(graph, owner);
    auto* cartBehaviour = dynamic_cast<CartControlBehaviour*>(behaviour.get());
    ASSERT_NE(cartBehaviour, nullptr);
    EXPECT_EQ(cartBehaviour->sourcePosition, 2);
    EXPECT_EQ(cartBehaviour->destinationPosition, 10);

    auto& cart = engine.CreateObject("Cart").AddComponent<engine::PathCart>();
    engine::TimelineClip clip;
    clip.duration = 4;
    // The instance takes over the behaviour, so from here on the test reaches it through
    // Behaviour().
    engine::TimelineClipInstance instance(clip, std::move(behaviour));
    struct Case {
        double local;
        float position;
    };
    // Local time 4.3 would extrapolate to 10.6 and -1 to 0, so these two cases show the clamp at
    // both ends.
    for (Case c : {Case{0, 2}, Case{2, 6}, Case{4, 10}, Case{4.3, 10}, Case{-1, 2}}) {
        instance.SetLocalTime(c.local);
        instance.Behaviour()->ProcessFrame(instance, {}, &cart);
        EXPECT_FLOAT_EQ(cart.position, c.position) << "local time " << c.local;
    }
    // The last local time was -1, so a write would set 2. A value of 3 afterwards proves that a
    // target of another type and a null target are both skipped.
    cart.position = 3;
    instance.Behaviour()->ProcessFrame(instance, {}, &owner);
    instance.Behaviour()->ProcessFrame(instance, {}, nullptr);
    EXPECT_FLOAT_EQ(cart.position, 3);
}

} // namespace

// The props corner of the showcase scene as its script lays it out.
#include <algorithm>
#include <cmath>
#include <optional>

#include "Game/BuoyancyFIeld.h"
#include "Game/ForceField.h"
#include "Game/IPickUpAbleItem.h"
#include "Game/PickUpAbleManager.h"
#include "GameTestEngine.h"
#include "Showcase/PickUpCounter.h"
#include "Tarn/Analytics/AdsEvents.h"
#include "TestEngine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/AdMediation.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using ::Showcase::PickUpCounter;

namespace {

// Where a tap meets the upper part of the front pick-up item, with the back one behind it on the
// camera's ray; null when the showcase has no such item.
std::optional<engine::Vec2> FrontItemTapPoint(engine::Engine& e, PickUpAbleManager& manager) {
    for (auto* item : e.FindAll<IPickUpAbleItem>())
        if (item->Owner().Name() == "PickUpFront") {
            const engine::Vec3 at =
                manager._camera->WorldToScreenPoint(item->Owner().Position() + engine::Vec3(0, 0.3f, 0));
            return engine::Vec2{at.x, at.y};
        }
    return std::nullopt;
}

} // namespace

namespace {

struct ShowcaseProps : ::testing::Test {
    GameTestEngine e{GameTestSettings(), {engine::physics::Module(), engine::ui::Module()}};
    engine::LogCapture log;
    ShowcaseProps() {
        e.Scenes().LoadScene("Showcase");
        e.RunFrames(1);
    }
    engine::SceneObject* Named(const std::string& name) {
        for (auto* body : e.FindAll<engine::Rigidbody>())
            if (body->Owner().Name() == name) return &body->Owner();
        return nullptr;
    }
};

TEST_F(ShowcaseProps, TheCornerLoadsCleanlyAndShowsItsLevelTableLookup) {
    EXPECT_EQ(log.Count(engine::LogLevel::Error) + log.Count(engine::LogLevel::Warning), 0u)
        << ::testing::PrintToString(log.Lines());
    bool shown = false;
    for (auto* text : e.FindAll<engine::Text>())
        shown |= text->GetText() == "LEVEL TABLE  Something: LevelsData (10 levels)";
    EXPECT_TRUE(shown);
}

TEST_F(ShowcaseProps, FallingBodiesBobInThePoolAndArePulledIntoTheField) {
    auto* pool = e.FindFirst<BuoyancyFIeld>();
    auto* field = e.FindFirst<ForceField>();
    ASSERT_TRUE(pool && field);
    // Over ten seconds: every floater stays in the pool, and after their first landing the water
    // throws them up above its surface again (its push grows while they stay).
    const engine::Vec3 centre = pool->Owner().Position();
    float highestLater = 0;
    for (int frame = 0; frame < 600; ++frame) {
        e.RunFrames(1);
        for (const char* name : {"Floater 0", "Floater 1", "Floater 2"}) {
            auto* floater = Named(name);
            ASSERT_NE(floater, nullptr);
            const engine::Vec3 p = floater->Position();
            ASSERT_LT(std::max(std::abs(p.x - centre.x), std::abs(p.z - centre.z)), 1.2f) << name << " at " << frame;
            ASSERT_LT(p.y, 15.0f) << name << " at " << frame;
            if (frame > 120) highestLater = std::max(highestLater, p.y);
        }
    }
    EXPECT_GT(highestLater, 1.6f) << "thrown out above the water again";
    for (const char* name : {"Faller 0", "Faller 1", "Faller 2", "Faller 3"}) {
        auto* faller = Named(name);
        ASSERT_NE(faller, nullptr);
        const engine::Vec3 d = faller->Position() - field->Owner().Position();
        EXPECT_LT(std::hypot(d.x, d.z), 0.35f) << name << " ends near the field's axis";
    }
}

TEST_F(ShowcaseProps, ATapOnTheStackPicksBothItemsAndTheCounterSaysSo) {
    auto* manager = e.FindFirst<PickUpAbleManager>();
    auto* counter = e.FindFirst<PickUpCounter>();
    ASSERT_TRUE(manager && counter && manager->_camera);
    const auto at = FrontItemTapPoint(e, *manager);
    ASSERT_TRUE(at);
    log.Clear();
    manager->PickAt(*at);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Picked Up", "Picked Up"}));
    EXPECT_EQ(counter->Picked(), 2);
    EXPECT_EQ(counter->label->GetText(), "PICKED 2");
}

} // namespace

namespace {
// The rewarded ad's placeholder over the props: its CLOSE button lies over the pick-up items, and
// the tap on it closes the ad and picks nothing behind it; once the ad is gone, the same tap picks
// both items.
TEST(ShowcaseUnderAnAd, TapsOnTheShowingAdPickNothingBehindIt) {
    GameTestEngine e{GameTestSettings(), UiModules()};
    engine::LogCapture log;
    engine::PlayerPrefs::SetInt("accepted", 1); // the consent dialog was answered in an earlier run
    ASSERT_NE(e.Scenes().LoadScene("Showcase"), nullptr);
    auto& sdk = e.System<engine::AdMediation>();
    for (int i = 0; i < 1200 && !sdk.IsRewardedAdReady(Tarn::Analytics::AdsEvents::rewardedAdUnitId()); ++i)
        e.RunFrames(1);
    ASSERT_TRUE(sdk.IsRewardedAdReady(Tarn::Analytics::AdsEvents::rewardedAdUnitId()));
    auto* manager = e.FindFirst<PickUpAbleManager>();
    auto* counter = e.FindFirst<PickUpCounter>();
    ASSERT_TRUE(manager && counter && manager->_camera);
    const auto p = FrontItemTapPoint(e, *manager);
    ASSERT_TRUE(p);
    auto& input = *e.FindSystem<engine::Input>();
    auto tap = [&](engine::Vec2 at) {
        input.PointerEvent({0, engine::RawPointerEvent::Down, at, {}});
        input.PointerEvent({0, engine::RawPointerEvent::Up, at, {}});
        e.RunFrames(2);
    };

    sdk.ShowRewardedAd(Tarn::Analytics::AdsEvents::rewardedAdUnitId());
    e.RunFrames(1);
    engine::SceneObject* ad = sdk.ShowingAd().Get();
    ASSERT_NE(ad, nullptr);
    engine::SceneObject* close = ad->Find("Plate/CloseButton");
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(close->GetComponent<engine::RectTransform>()->ScreenRect().Contains(*p));
    tap(*p);
    EXPECT_FALSE(sdk.ShowingAd());
    EXPECT_EQ(counter->Picked(), 0) << "CLOSE picked what stands behind it";
    tap(*p);
    EXPECT_EQ(counter->Picked(), 2);
}
} // namespace

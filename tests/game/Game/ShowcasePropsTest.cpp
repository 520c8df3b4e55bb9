// The props corner of the showcase scene as its script lays it out.
#include <algorithm>
#include <cmath>

#include "Game/BuoyancyFIeld.h"
#include "Game/ForceField.h"
#include "Game/IPickUpAbleItem.h"
#include "Game/PickUpAbleManager.h"
#include "Game/PickUpCounter.h"
#include "GameTestEngine.h"
#include "TestEngine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"

namespace {

// The log is declared after the engine, so it covers the scene load and the first frame but not
// the engine's own start.
struct Showcase : ::testing::Test {
    GameTestEngine e{GameTestSettings(), {engine::physics::Module(), engine::ui::Module()}};
    engine::LogCapture log;
    Showcase() {
        e.Scenes().LoadScene("Showcase");
        e.RunFrames(1);
    }
    // Searches only objects that carry a Rigidbody and returns the first with that name, or null.
    // The tests look a body up again whenever they need it and check the result before use.
    engine::SceneObject* Named(const std::string& name) {
        for (auto* body : e.FindAll<engine::Rigidbody>())
            if (body->Owner().Name() == name) return &body->Owner();
        return nullptr;
    }
};

TEST_F(Showcase, TheCornerLoadsCleanlyAndShowsItsLevelTableLookup) {
    EXPECT_EQ(log.Count(engine::LogLevel::Error) + log.Count(engine::LogLevel::Warning), 0u)
        << ::testing::PrintToString(log.Lines());
    bool shown = false;
    // Looks through all texts for an exact match, so a change in the table's name, the level count
    // or even the spacing makes this fail.
    for (auto* text : e.FindAll<engine::Text>())
        shown |= text->GetText() == "LEVEL TABLE  Something: LevelsData (10 levels)";
    EXPECT_TRUE(shown);
}

TEST_F(Showcase, FallingBodiesBobInThePoolAndArePulledIntoTheField) {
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
            // The larger of the two sideways offsets is tested, which makes the allowed area a
            // square around the centre. Offsets of 1.0 and 1.1 give 1.1 and pass, although the
            // straight distance is about 1.49.
            ASSERT_LT(std::max(std::abs(p.x - centre.x), std::abs(p.z - centre.z)), 1.2f) << name << " at " << frame;
            ASSERT_LT(p.y, 15.0f) << name << " at " << frame;
            // The first two seconds are left out, since the height the floaters fall from would
            // otherwise count as being thrown up. The maximum is shared, so one floater rising
            // above the limit is enough.
            if (frame > 120) highestLater = std::max(highestLater, p.y);
        }
    }
    EXPECT_GT(highestLater, 1.6f) << "thrown out above the water again";
    for (const char* name : {"Faller 0", "Faller 1", "Faller 2", "Faller 3"}) {
        auto* faller = Named(name);
        ASSERT_NE(faller, nullptr);
        const engine::Vec3 d = faller->Position() - field->Owner().Position();
        // Only the sideways distance matters, not the height. Offsets of 0.2 and 0.25 give about
        // 0.32 and pass, while 0.3 and 0.3 give about 0.42 and fail. Unlike the floaters, these
        // bodies are checked only after the last frame.
        EXPECT_LT(std::hypot(d.x, d.z), 0.35f) << name << " ends near the field's axis";
    }
}

TEST_F(Showcase, ATapOnTheStackPicksBothItemsAndTheCounterSaysSo) {
    auto* manager = e.FindFirst<PickUpAbleManager>();
    auto* counter = e.FindFirst<PickUpCounter>();
    ASSERT_TRUE(manager && counter && manager->_camera);
    engine::SceneObject* front = nullptr;
    // Items are found by their shared interface and then by name, as the back item implements it
    // too and must not be taken for the front one.
    for (auto* item : e.FindAll<IPickUpAbleItem>())
        if (item->Owner().Name() == "PickUpFront") front = &item->Owner();
    ASSERT_NE(front, nullptr);
    // The upper part of the front item, where the back one sits behind it on the camera's ray.
    const engine::Vec3 at = manager->_camera->WorldToScreenPoint(front->Position() + engine::Vec3(0, 0.3f, 0));
    // Drops what was logged before, because the comparison below expects the two pick lines and
    // nothing else.
    log.Clear();
    manager->PickAt({at.x, at.y});
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Picked Up", "Picked Up"}));
    // No frame runs between the pick and these checks, so the counter and its label have to be
    // updated during PickAt.
    EXPECT_EQ(counter->Picked(), 2);
    EXPECT_EQ(counter->label->GetText(), "PICKED 2");
}

} // namespace

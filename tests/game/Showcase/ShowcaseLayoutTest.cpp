// The showcase's picture on a portrait phone: the pool's cells line up in view (not behind a
// panel), no label lies over the effects pad, the haptics report is large enough to read and stays
// on its plate, and PLAY answers a press with a flash.
#include <gtest/gtest.h>

#include "GameTestEngine.h"
#include "Showcase/ClickFlash.h"
#include "Showcase/FeedbackShowcase.h"
#include "Tarn/Vibrator/VibratorController.h"
#include "TestEngine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace {

// Each test builds its own copy, which loads the scene and looks up the two objects the checks
// start from. The log capture is declared first, so it is in place before the engine is built and
// outlives it. Both pointers stay null when the scene lacks the object, hence the ASSERT_TRUE that
// opens the first test.
struct ShowcaseOnAPhone {
    engine::LogCapture log;
    GameTestEngine e{GameTestSettings(), UiModules()};
    Showcase::FeedbackShowcase* corner = nullptr;
    engine::Camera* camera = nullptr;
    ShowcaseOnAPhone() {
        EXPECT_NE(e.Scenes().LoadScene("Showcase"), nullptr);
        e.RunFrames(2);
        corner = e.FindFirst<Showcase::FeedbackShowcase>();
        camera = e.FindFirst<engine::Camera>();
    }
    // Searches by name and takes the first match. A missing name records a failure without
    // stopping the test, and the default rectangle returned then says nothing about the layout.
    engine::Rect ScreenRectOf(const std::string& name) {
        for (auto* rect : e.FindAll<engine::RectTransform>())
            if (rect->Owner().Name() == name) return rect->ScreenRect();
        ADD_FAILURE() << "no element " << name;
        return {};
    }
    // The screen points of a box collider's eight corners.
    std::vector<engine::Vec2> Corners(const engine::SceneObject& o) {
        std::vector<engine::Vec2> out;
        // Half the world scale is the half extent of a box of size one centred on its object;
        // rotation is not applied.
        const engine::Vec3 half = o.LossyScale() * 0.5f;
        for (int i = 0; i < 8; ++i) {
            // The three low bits of i pick the signs: i = 5 (binary 101) gives +x, -y, +z, so 0 to
            // 7 visits each corner once.
            const engine::Vec3 p = o.Position() + engine::Vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y,
                                                               i & 4 ? half.z : -half.z);
            const engine::Vec3 s = camera->WorldToScreenPoint(p);
            out.emplace_back(s.x, s.y);
        }
        return out;
    }
};

TEST(ShowcaseLayout, TakenCellsShowAndNoLabelLiesOnThePad) {
    ShowcaseOnAPhone s;
    ASSERT_TRUE(s.corner && s.camera);
    // Each press takes one cell, which is where the count of 4 below comes from.
    for (int i = 0; i < 4; ++i) s.corner->takeButton->Press();
    s.e.RunFrames(1);
    const engine::Rect panels[] = {s.ScreenRectOf("AdsPanel"), s.ScreenRectOf("HapticsPanel"),
                                   s.ScreenRectOf("FeedbackCanvasPanel")};
    int cells = 0;
    for (auto* cell : s.e.FindAll<Showcase::ShowcaseCell>()) {
        if (!cell->Owner().ActiveInHierarchy()) continue;
        ++cells;
        const engine::Vec3 at = s.camera->WorldToScreenPoint(cell->Owner().Position());
        for (const engine::Rect& panel : panels)
            EXPECT_FALSE(panel.Contains({at.x, at.y})) << cell->Owner().Name() << " is drawn behind a panel";
    }
    // Without this count the loop would also pass when no cell is active.
    EXPECT_EQ(cells, 4);
    engine::SceneObject* pad = &s.corner->Owner();
    for (const char* label : {"PropsHint", "PickedLabel", "LevelTableLabel"}) {
        const engine::Rect r = s.ScreenRectOf(label);
        for (engine::Vec2 corner : s.Corners(*pad)) EXPECT_FALSE(r.Contains(corner)) << label << " covers the pad";
    }
}

TEST(ShowcaseLayout, TheHapticsReportIsReadableOnItsPlateAndPlayFlashes) {
    ShowcaseOnAPhone s;
    auto* panel = s.e.FindFirst<Tarn::Vibrator::VibratorController>();
    ASSERT_TRUE(panel && panel->console);
    const engine::Text& console = *panel->console;
    // The font size is in canvas units; the scale factor turns it into screen pixels.
    EXPECT_GE(static_cast<float>(console.fontSize) * console.GetCanvas()->ScaleFactor(), 18.0f)
        << "pixels of the report's type on a 1080-wide phone";
    // Every glyph between the plate's title and the timings field (the report) stays on the plate and
    // clear of the field.
    const engine::Rect plate = s.ScreenRectOf("HapticsPanel"), field = s.ScreenRectOf("TimingsField");
    int glyphs = 0;
    for (const engine::UiQuad& q : s.e.System<engine::UiSystem>().DrawList()) {
        if (q.texture != engine::UiQuad::Texture::Glyphs) continue;
        const engine::Vec2 mid = q.rect.Center();
        // Screen y grows upward, so this drops what lies below the field and in the plate's top 70
        // pixels, where the title is. A glyph centred level with the field is kept, so that the
        // check on its lower edge can fail.
        if (!plate.Contains(mid) || mid.y < field.y || mid.y > plate.y + plate.height - 70) continue;
        ++glyphs;
        EXPECT_LE(q.rect.x + q.rect.width, plate.x + plate.width) << "a line of the report runs off its plate";
        EXPECT_GE(q.rect.y, field.y + field.height) << "a line of the report runs into the timings field";
    }
    // Guards the loop above, which would pass with no glyphs at all.
    EXPECT_GT(glyphs, 300) << "the report's fifteen lines";

    auto* flash = s.e.FindFirst<Showcase::ClickFlash>();
    ASSERT_TRUE(flash && flash->image);
    const engine::Color rest = flash->image->GetColor();
    panel->play->Press();
    // No frame has run since the press, so the flash must start within the press itself.
    EXPECT_TRUE(flash->Flashing());
    EXPECT_NE(flash->image->GetColor(), rest);
    // Forty frames are about two thirds of a second, by which time the exact resting colour must
    // be back.
    s.e.RunFrames(40);
    EXPECT_FALSE(flash->Flashing());
    EXPECT_EQ(flash->image->GetColor(), rest);
}

} // namespace

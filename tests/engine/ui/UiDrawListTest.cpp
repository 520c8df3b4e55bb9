#include "UiFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace uitest {
namespace {

class UiDrawListTest : public UiFixture {};

TEST_F(UiDrawListTest, CanvasesDrawBySortOrderAndHierarchy) {
    SceneObject& back = Panel("Back", {0, 0, 1080, 1920});
    back.GetComponent<Image>()->color = {0, 0, 1, 1};
    SceneObject& bar = Panel("Bar", {100, 100, 800, 40});
    auto& fill = *bar.GetComponent<Image>();
    fill.type = Image::Type::Filled;
    fill.fillAmount = 0.5f;
    fill.sprite = "bar";
    SceneObject& topObject = engine.CreateObject("Top");
    auto& top = topObject.AddComponent<Canvas>();
    top.sortingOrder = -1; // drawn first although created last
    Panel("Under", {0, 0, 10, 10}, &topObject);

    auto quads = ui.DrawList();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].sortingOrder, -1);
    EXPECT_EQ(quads[1].color, Color(0, 0, 1, 1));
    EXPECT_EQ(quads[2].rect, (Rect{100, 100, 400, 40}));
    EXPECT_EQ(quads[2].uv, (Rect{0, 0, 0.5f, 1}));
    EXPECT_EQ(quads[2].texture, UiQuad::Texture::Sprite);
    EXPECT_EQ(quads[2].sprite, "bar");

    top.SetEnabled(false);
    back.AddComponent<CanvasGroup>().alpha = 0;
    quads = ui.DrawList();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].sprite, "bar");
}

TEST_F(UiDrawListTest, TextBecomesGlyphQuadsFromTheAtlasWithItsOutline) {
    ResizeScreen({540, 960}); // half the reference: glyphs are rasterised at half size
    SceneObject& o = Panel("Label", {0, 1700, 1080, 200});
    o.GetComponent<Image>()->SetEnabled(false);
    auto& text = o.AddComponent<Text>();
    text.text = "A A";
    text.fontSize = 100;
    text.color = Color::White();
    const uint64_t before = ui.Atlas().Version();
    auto quads = ui.DrawList();
    ASSERT_EQ(quads.size(), 2u); // the space has no glyph box
    EXPECT_GT(ui.Atlas().Version(), before);
    EXPECT_EQ(ui.Atlas().GlyphCount(), 2u); // 'A' and ' ', each once
    const Rect& a = quads[0].rect;
    EXPECT_NEAR(a.height, 36, 4); // a capital of a 50 px font
    EXPECT_GT(a.y, 850);          // near the top of the 960 px screen
    // The texels under the quad hold the glyph's coverage.
    const auto& atlas = ui.Atlas();
    int covered = 0;
    const int x0 = static_cast<int>(quads[0].uv.x * static_cast<float>(atlas.Size()));
    const int y0 = static_cast<int>(quads[0].uv.y * static_cast<float>(atlas.Size()));
    for (int y = 0; y < static_cast<int>(a.height); ++y)
        for (int x = 0; x < static_cast<int>(a.width); ++x)
            covered += atlas.Pixels()[static_cast<size_t>((y0 + y) * atlas.Size() + x0 + x)] > 128;
    EXPECT_GT(covered, 100);

    text.effect = Text::Effect::Outline;
    text.effectColor = {0, 0, 0, 1};
    quads = ui.DrawList();
    ASSERT_EQ(quads.size(), 10u);
    EXPECT_EQ(quads[0].color, Color(0, 0, 0, 1)); // outline first, under the glyphs
    EXPECT_EQ(quads[9].color, Color::White());
    EXPECT_EQ(ui.Atlas().GlyphCount(), 2u);
}

// More glyph texels than the atlas's first size holds (a large screen, large text): the atlas grows
// keeping every glyph, the frame's quads point at the texels of the grown atlas, and the next
// frame rasterises nothing (the atlas used to start over every frame).
TEST_F(UiDrawListTest, LargeTextGrowsTheAtlasOnceAndItsQuadsPointAtTheirGlyphs) {
    ResizeScreen({2160, 3840});
    std::string all;
    for (char c = 33; c < 127; ++c) all += c;
    for (int i = 0; i < 4; ++i) {
        SceneObject& o = Panel("Label" + std::to_string(i), {0, 400.0f * static_cast<float>(i), 1080, 400});
        o.GetComponent<Image>()->SetEnabled(false);
        auto& text = o.AddComponent<Text>();
        text.text = all;
        text.fontSize = 60 + 20 * i;
    }
    const auto quads = ui.DrawList();
    const auto& atlas = ui.Atlas();
    EXPECT_GT(atlas.Size(), 1024);
    ASSERT_FALSE(quads.empty());
    for (const auto& q : quads) {
        // Each quad's texture rectangle lies inside the atlas and covers some glyph texel.
        const int x0 = static_cast<int>(q.uv.x * static_cast<float>(atlas.Size()) + 0.5f);
        const int y0 = static_cast<int>(q.uv.y * static_cast<float>(atlas.Size()) + 0.5f);
        const int w = static_cast<int>(q.uv.width * static_cast<float>(atlas.Size()) + 0.5f);
        const int h = static_cast<int>(q.uv.height * static_cast<float>(atlas.Size()) + 0.5f);
        ASSERT_LE(x0 + w, atlas.Size());
        ASSERT_LE(y0 + h, atlas.Size());
        int covered = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) covered += atlas.Pixels()[static_cast<size_t>(y * atlas.Size() + x)] > 0;
        EXPECT_GT(covered, 0);
    }
    const uint64_t settled = atlas.Version();
    ui.DrawList();
    EXPECT_EQ(atlas.Version(), settled);
}

TEST_F(UiDrawListTest, AScaledLabelGrowsAboutItsPivotWithoutNewAtlasSizes) {
    SceneObject& o = Panel("Label", {140, 900, 800, 200});
    o.GetComponent<Image>()->SetEnabled(false);
    auto& text = o.AddComponent<Text>();
    text.text = "AB";
    text.fontSize = 100;
    const auto plain = ui.DrawList();
    ASSERT_EQ(plain.size(), 2u);
    const size_t glyphs = ui.Atlas().GlyphCount();
    o.SetLocalScale({1.5f, 1.5f, 1});
    const auto scaled = ui.DrawList();
    ASSERT_EQ(scaled.size(), 2u);
    EXPECT_EQ(ui.Atlas().GlyphCount(), glyphs) << "the glyphs of the label's own size";
    const Vec2 pivot{140, 900}; // the panel's lower-left corner
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(scaled[i].rect.width, plain[i].rect.width * 1.5f, 0.01f);
        EXPECT_NEAR(scaled[i].rect.height, plain[i].rect.height * 1.5f, 0.01f);
        // Each corner moves away from the pivot by the scale.
        EXPECT_NEAR(scaled[i].rect.x - pivot.x, (plain[i].rect.x - pivot.x) * 1.5f, 0.5f);
        EXPECT_NEAR(scaled[i].rect.y - pivot.y, (plain[i].rect.y - pivot.y) * 1.5f, 0.5f);
    }
}

} // namespace
} // namespace uitest

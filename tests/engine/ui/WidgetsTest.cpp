/*
 * Checks the UI widgets on panels built by the shared fixture: tinting and clicks, group alpha,
 * filled images, toggles, text entry, glyph layout and UTF-8 decoding. Interaction tests send
 * input, run a frame and then read the widget's state, while the drawing and layout tests query
 * the component directly. Rectangles are x, y, width, height with y growing upwards, so Max().y of
 * a box is its top edge.
 */
#include "UiFixture.h"

#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace uitest {
namespace {

class WidgetsTest : public UiFixture {
protected:
    // Press and release both go in before the one frame, so a tap shorter than a frame has to
    // count as a full click.
    void Tap(Vec2 p) {
        Down(-1, p);
        Up(-1, p);
        Frame();
    }
};

TEST_F(WidgetsTest, ButtonTintsByStateAndIgnoresClicksWhenSwitchedOff) {
    SceneObject& o = Panel("Button", {340, 200, 400, 200});
    auto& image = *o.GetComponent<Image>();
    image.color = {1, 0, 0, 1};
    auto& button = o.AddComponent<Button>();
    button.pressedColor = {0.5f, 0.5f, 0.5f, 1};
    button.disabledColor = {1, 1, 1, 0.25f};
    int clicks = 0;
    button.onClick.Add([&] { ++clicks; });

    Down(0, {540, 300});
    Frame();
    EXPECT_EQ(image.DrawColor(), Color(0.5f, 0, 0, 1)); // pressed tint over the designer colour
    Up(0, {540, 300});
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(image.DrawColor(), Color(1, 0, 0, 1));
    EXPECT_EQ(image.color, Color(1, 0, 0, 1)); // the tint never overwrites the colour

    button.SetInteractable(false);
    // Read without a frame in between: the disabled tint has to show at once, here as alpha 1 *
    // 0.25.
    EXPECT_EQ(image.DrawColor(), Color(1, 0, 0, 0.25f));
    Tap({540, 300});
    EXPECT_EQ(clicks, 1);
    button.SetInteractable(true);
    auto& group = o.AddComponent<CanvasGroup>();
    // The button's own switch is on again here, so the group alone has to block the tap.
    group.interactable = false;
    Tap({540, 300});
    EXPECT_EQ(clicks, 1);
    group.interactable = true;
    Tap({540, 300});
    EXPECT_EQ(clicks, 2);
}

TEST_F(WidgetsTest, CanvasGroupAlphaMultipliesDownTheSubtree) {
    SceneObject& panel = Panel("Panel", {0, 0, 500, 500});
    SceneObject& child = Panel("Child", {0, 0, 100, 100}, &panel);
    panel.AddComponent<CanvasGroup>().alpha = 0.5f;
    child.AddComponent<CanvasGroup>().alpha = 0.5f;
    child.GetComponent<Image>()->color.a = 0.8f;
    // The image's own alpha times both groups: 0.8 * 0.5 * 0.5 = 0.2. The panel takes only its own
    // group's 0.5.
    EXPECT_FLOAT_EQ(child.GetComponent<Image>()->DrawColor().a, 0.2f);
    EXPECT_FLOAT_EQ(panel.GetComponent<Image>()->DrawColor().a, 0.5f);
}

TEST_F(WidgetsTest, ImageFillShowsPartOfItsRect) {
    SceneObject& o = Panel("Bar", {100, 100, 800, 40});
    auto& bar = *o.GetComponent<Image>();
    bar.type = Image::Type::Filled;
    bar.SetFillAmount(0.25f);
    EXPECT_EQ(bar.FilledScreenRect(), (Rect{100, 100, 200, 40}));
    bar.fillOrigin = 1;
    // Origin 1 fills from the right edge: 900 - 800 * 0.25 = 700.
    EXPECT_EQ(bar.FilledScreenRect(), (Rect{700, 100, 200, 40}));
    // Amounts above 1 are clamped, so 3 gives the full width of 800 and not 2400.
    bar.SetFillAmount(3);
    EXPECT_EQ(bar.FilledScreenRect(), (Rect{100, 100, 800, 40}));
}

TEST_F(WidgetsTest, ToggleFlipsOnClickAndReportsTheValue) {
    SceneObject& o = Panel("Toggle", {0, 0, 200, 200});
    SceneObject& check = Panel("Check", {50, 50, 100, 100}, &o);
    // The check mark covers the tapped point (100, 100), so it must not take the hit meant for the
    // toggle's own panel.
    check.GetComponent<Image>()->raycastTarget = false;
    auto& toggle = o.AddComponent<Toggle>();
    toggle.graphic = Ref<Graphic>(check.GetComponent<Image>());
    std::vector<bool> values;
    toggle.onValueChanged.Add([&](bool v) { values.push_back(v); });
    Frame();
    Tap({100, 100});
    Tap({100, 100});
    // The toggle starts switched on, so the first tap reports false and the second true.
    EXPECT_EQ(values, (std::vector<bool>{false, true}));
    EXPECT_TRUE(check.GetComponent<Image>()->IsEnabled());
    toggle.SetIsOnWithoutNotify(false);
    EXPECT_FALSE(check.GetComponent<Image>()->IsEnabled());
    EXPECT_EQ(values.size(), 2u);
}

TEST_F(WidgetsTest, InputFieldFiltersByContentTypeAndEndsEditOnReturnOrTapElsewhere) {
    SceneObject& o = Panel("Field", {0, 0, 600, 100});
    auto& field = o.AddComponent<InputField>();
    auto& label = o.AddComponent<Text>();
    field.textComponent = Ref<Text>(&label);
    std::vector<std::string> ended;
    field.onEndEdit.Add([&](const std::string& s) { ended.push_back(s); });

    // In the number cases a minus is kept only in front and a decimal point only once; characters
    // that don't fit are dropped one by one, and the rest of the input stays.
    const struct {
        InputField::ContentType type;
        const char* typed;
        const char* kept;
    } cases[] = {
        {InputField::ContentType::IntegerNumber, "-12a3-4", "-1234"},
        {InputField::ContentType::DecimalNumber, "1.5.0x", "1.50"},
        {InputField::ContentType::Standard, "100, 50 é", "100, 50 é"},
    };
    for (const auto& c : cases) {
        field.contentType = c.type;
        // Clears what the last case left. This must not count as a finished edit: `ended` later
        // holds just the three typed texts.
        field.SetText("");
        Tap({300, 50});
        ASSERT_TRUE(field.IsFocused());
        input.TextEvent(c.typed);
        Frame();
        EXPECT_EQ(field.GetText(), c.kept);
        EXPECT_EQ(label.GetText(), c.kept);
        input.KeyEvent(Key::Return, true);
        Frame();
        input.KeyEvent(Key::Return, false);
        EXPECT_FALSE(field.IsFocused());
    }
    EXPECT_EQ(ended, (std::vector<std::string>{"-1234", "1.50", "100, 50 é"}));

    Tap({300, 50});
    // The text of the last case is still there; one Backspace takes the whole é, which is more
    // than one byte, and leaves the space before it.
    input.KeyEvent(Key::Backspace, true);
    Frame();
    EXPECT_EQ(field.GetText(), "100, 50 ");
    Tap({900, 1500}); // a tap elsewhere ends the edit
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(ended.back(), "100, 50 ");
    input.TextEvent("zzz");
    Frame();
    EXPECT_EQ(field.GetText(), "100, 50 ");
}

TEST_F(WidgetsTest, TextLaysOutUtf8InItsRectByAlignment) {
    SceneObject& o = Panel("Label", {100, 100, 800, 200});
    o.GetComponent<Image>()->SetEnabled(false);
    auto& text = o.AddComponent<Text>();
    text.font = "DejaVu Sans Bold"; // found by name in the system font folder
    text.text = "LEVEL 1";
    text.fontSize = 60;
    ASSERT_NE(text.LoadedFont(), nullptr);

    const struct {
        TextAnchor anchor;
        float expectLeft; // -1: centred, -2: right-aligned
        bool top;
    } cases[] = {
        {TextAnchor::UpperLeft, 100, true}, {TextAnchor::MiddleCenter, -1, false}, {TextAnchor::LowerRight, -2, false}};
    for (const auto& c : cases) {
        text.alignment = c.anchor;
        auto glyphs = text.Layout();
        ASSERT_EQ(glyphs.size(), 7u);
        const float left = glyphs.front().box.x;
        const float right = glyphs.back().box.Max().x;
        if (c.expectLeft == -1) {
            // The rect spans x 100 to 900, so centring means equal gaps on both sides.
            EXPECT_NEAR(left - 100, 900 - right, 1.0f);
        } else if (c.expectLeft == -2) {
            EXPECT_NEAR(right, 900, 0.5f);
        } else {
            EXPECT_NEAR(left, c.expectLeft, 0.01f);
        }
        if (c.top) { EXPECT_NEAR(glyphs.front().box.Max().y, 300, 0.01f); }
    }

    text.text = "Grüße\n€";
    text.alignment = TextAnchor::UpperLeft;
    auto glyphs = text.Layout();
    // Five letters and the euro sign: the line break yields no glyph, which puts the euro sign at
    // index 5.
    ASSERT_EQ(glyphs.size(), 6u);
    EXPECT_EQ(glyphs[2].codepoint, 0xfcu);
    EXPECT_EQ(glyphs[5].codepoint, 0x20acu);
    EXPECT_LT(glyphs[5].box.y, glyphs[0].box.y); // the second line is lower
    EXPECT_NEAR(glyphs[5].box.x, 100, 0.01f);

    // Wrapping at spaces keeps each line inside the rect.
    text.text = "one two three four five six seven eight nine ten";
    for (auto& g : text.Layout()) EXPECT_LE(g.box.Max().x, 900.5f);

    // A tab is laid out as four spaces, never as a missing glyph.
    text.text = "a\tb";
    const auto tabbed = text.Layout();
    text.text = "a    b";
    const auto spaced = text.Layout();
    ASSERT_EQ(tabbed.size(), spaced.size());
    for (auto& g : tabbed) EXPECT_NE(g.codepoint, static_cast<uint32_t>('\t'));
    EXPECT_NEAR(tabbed.back().box.x, spaced.back().box.x, 0.01f);
}

TEST_F(WidgetsTest, MissingFontWarnsOnceAndTheLabelDrawsNothing) {
    SceneObject& o = Panel("Label", {0, 0, 100, 100});
    auto& text = o.AddComponent<Text>();
    text.font = "NoSuchFont";
    text.text = "x";
    // Has to exist before the first Layout(), since the warning is expected from that call and not
    // from the second.
    LogCapture capture;
    EXPECT_TRUE(text.Layout().empty());
    EXPECT_TRUE(text.Layout().empty());
    EXPECT_EQ(capture.Lines(LogLevel::Warning),
              (std::vector<std::string>{"Text 'Canvas/Label': font 'NoSuchFont' not found; the label shows nothing"}));
}

TEST(Utf8Test, MalformedBytesBecomeReplacementCharacters) {
    // 0xC3 opens a two-byte sequence but the string ends there, so the lone byte becomes one
    // U+FFFD.
    EXPECT_EQ(DecodeUtf8("a\xc3"), (std::vector<uint32_t>{'a', 0xfffd}));
    // The literal is split because a b directly after \xff would be read as part of the hex
    // escape.
    EXPECT_EQ(DecodeUtf8("\xff"
                         "b"),
              (std::vector<uint32_t>{0xfffd, 'b'}));
    // One code point for each UTF-8 length, from 1 to 4 bytes, has to survive the round trip.
    for (uint32_t cp : {0x41u, 0xe9u, 0x20acu, 0x1f600u})
        EXPECT_EQ(DecodeUtf8(EncodeUtf8(cp)), std::vector<uint32_t>{cp});
}

} // namespace
} // namespace uitest

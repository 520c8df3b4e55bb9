// The canvases reach the renderer's screen overlay: in process (the list the renderer gets) and as
// a user sees them (a headless screenshot through an offscreen GL context).
#include "UiFixture.h"

#include <stb/stb_image.h>

#include "../render/RenderTestSupport.h"
#include "TestSupport.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenDrawList.h"
#include "engine/render/Texture.h"
#include "engine/ui/Text.h"

namespace uitest {
namespace {

// Copies the renderer's screen overlay just before the renderer draws and empties it.
class OverlayProbe final : public EngineSystem {
public:
    std::vector<ScreenVertex> vertices;
    std::vector<ScreenDrawList::Command> commands;
    // Systems of a phase run in rising order, so -1 puts the copy ahead of the renderer, which
    // empties the list once it has drawn.
    int Order() const override { return -1; }
    bool RunsIn(FramePhase phase) const override { return phase == FramePhase::Render; }
    void Run(FramePhase, float) override {
        auto& list = Renderer::Current()->ScreenOverlay();
        // Both lists are copied by value and replaced on every rendered frame, so after several
        // frames a test sees the last one only.
        vertices = list.Vertices();
        commands = list.Commands();
    }
};

class CanvasPresenterTest : public UiFixture {
protected:
    CanvasPresenterTest() : UiFixture({platform::Module(), render::Module(), ui::Module()}) {}
    // This initializer runs after the fixture's constructor has finished, so the engine already
    // exists when the probe is added to it.
    OverlayProbe& probe = engine.AddSystem<OverlayProbe>();
};

TEST_F(CanvasPresenterTest, ASpriteFileThatCannotBeReadIsNamedWithWhatIsWrongWithIt) {
    test::TempDir dir;
    // Only the eight signature bytes are right: the file is found under its name and taken for a
    // PNG, and the failure comes while decoding.
    test::WriteFile(dir.File("DmgTex.png"), std::string("\x89PNG\r\n\x1a\n", 8) + "not the rest of an image");
    engine.System<engine::AssetCatalogue>().AddRoot(dir.Path());
    Panel("Damaged", {0, 0, 10, 10}).GetComponent<Image>()->sprite = "DmgTex";
    LogCapture capture;
    engine.Frame(1.0f / 60);
    // The sprite is still broken in the second frame; the single warning expected below shows that
    // it is reported once, not once per frame.
    engine.Frame(1.0f / 60);
    const auto warnings = capture.Lines(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u) << testing::PrintToString(capture.Lines());
    // rfind with position 0 is a starts-with test. The decoder's own wording after the prefix is
    // left open, so the test doesn't depend on it.
    EXPECT_EQ(warnings[0].rfind(
                  "Image: sprite 'DmgTex' cannot be drawn: " + dir.File("DmgTex.png") + ": cannot read the image: ", 0),
              0u)
        << warnings[0];
    EXPECT_NE(warnings[0].find("; drawn as a plain rectangle"), std::string::npos) << warnings[0];
}

TEST_F(CanvasPresenterTest, CanvasQuadsGoToTheScreenOverlayInDrawingOrder) {
    SceneObject& back = Panel("Back", {0, 0, 1080, 960});
    back.GetComponent<Image>()->color = {1, 0, 0, 1};
    SceneObject& icon = Panel("Icon", {100, 100, 200, 200});
    auto finger = Texture::Solid(4, 4, 0, 255, 0);
    engine.System<AssetCatalogue>().Add("ui_finger", finger);
    icon.GetComponent<Image>()->sprite = "ui_finger";
    SceneObject& label = Panel("Label", {0, 1500, 1080, 300});
    // The panel's own image would add a plain rectangle and with it a fifth command; with it off,
    // the label gives its text alone.
    label.GetComponent<Image>()->SetEnabled(false);
    label.AddComponent<Text>().text = "A";
    SceneObject& missing = Panel("Missing", {0, 0, 10, 10});
    missing.GetComponent<Image>()->sprite = "nope";

    LogCapture capture;
    engine.Frame(1.0f / 60);
    engine.Frame(1.0f / 60);
    // One command per change of texture: none for Back, the finger for Icon, the glyph atlas for
    // Label, none again for Missing. The two untextured quads stay apart because other textures
    // are drawn between them.
    ASSERT_EQ(probe.commands.size(), 4u);
    EXPECT_EQ(probe.commands[0].texture, nullptr);
    EXPECT_EQ(probe.vertices[0].color, Color(1, 0, 0, 1));
    EXPECT_EQ(probe.commands[1].texture, finger.get());
    ASSERT_NE(probe.commands[2].texture, nullptr); // the glyph atlas
    const Texture& glyphs = *probe.commands[2].texture;
    EXPECT_EQ(glyphs.width, ui.Atlas().Size());
    int opaque = 0;
    // Starting at 3 and stepping by 4 visits the alpha bytes of the RGBA pixels; each comparison
    // adds 0 or 1.
    for (size_t i = 3; i < glyphs.pixels.size(); i += 4) opaque += glyphs.pixels[i] > 200;
    EXPECT_GT(opaque, 100);                        // the coverage of the 'A'
    EXPECT_EQ(probe.commands[3].texture, nullptr); // a missing sprite draws as a plain rectangle
    EXPECT_EQ(capture.Lines(LogLevel::Warning),
              (std::vector<std::string>{"Image: sprite 'nope' not found; drawn as a plain rectangle"}));
    // Quads are in screen pixels from the bottom-left corner.
    float minY = 1e9f, maxY = -1e9f;
    // Back is drawn first, so its two triangles are the first six vertices. With fewer vertices
    // the loop stops early and the range checks below fail instead of reading past the end.
    for (uint32_t i = 0; i < 6 && i < probe.vertices.size(); ++i) {
        minY = std::min(minY, probe.vertices[i].position.y);
        maxY = std::max(maxY, probe.vertices[i].position.y);
    }
    EXPECT_FLOAT_EQ(minY, 0);
    EXPECT_FLOAT_EQ(maxY, 960);

    // The probe overwrites its copy each frame, so an empty list here means that this frame
    // submitted nothing.
    canvas.SetEnabled(false);
    engine.Frame(1.0f / 60);
    EXPECT_TRUE(probe.commands.empty());
}

// Bottom's anchors span the full width and the lower half, and its zero sizeDelta adds nothing to
// that. Bar is anchored to the top edge with its pivot there, so its height hangs downwards.
constexpr const char* kScene = R"({
  "objects": [
    { "name": "Camera", "components": [ { "type": "Camera", "fields": { "backgroundColor": "#000000" } } ] },
    { "name": "Window", "components": [ { "type": "Canvas" } ],
      "children": [
        { "name": "Bottom", "components": [
            { "type": "RectTransform", "fields": { "anchorMin": [0, 0], "anchorMax": [1, 0.5], "sizeDelta": [0, 0] } },
            { "type": "Image", "fields": { "color": "#ff0000" } } ] },
        { "name": "Bar", "components": [
            { "type": "RectTransform", "fields": { "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 400] } },
            { "type": "Image", "fields": { "color": "#0000ff", "type": 3, "fillAmount": 0.5 } } ] }
      ] }
  ]
})";

TEST(CanvasScreenshotTest, HeadlessScreenshotShowsTheCanvas) {
    // This small context only finds out whether GL works here. It is gone at the end of the if
    // statement, before the separate process makes its own.
    if (auto gl = render_test::Offscreen(8, 8); !gl)
        BW_SKIP_OR_FAIL_IN_CI("no GL context can be made here: " << gl.ErrorMessage());
    test::TempDir dir;
    test::WriteFile(dir.File("UiShot.scene.json"), kScene);
    const std::string png = dir.File("shot.png");
    // The scene is found by name through the content folder in the environment. The 90x160 screen
    // fixes the pixel positions checked below.
    auto run = test::RunBladeway({"--headless", "--scene", "UiShot", "--frames", "2", "--screen", "90x160", "--seed",
                                  "1", "--data-dir", dir.Path(), "--screenshot", png},
                                 {"BLADEWAY_CONTENT=" + dir.Path()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    int w = 0, h = 0, n = 0;
    // The final 4 asks for RGBA whatever the file holds, which the four-byte stride in the lambda
    // below relies on.
    unsigned char* px = stbi_load(png.c_str(), &w, &h, &n, 4);
    ASSERT_TRUE(px);
    auto at = [&](int x, int yFromTop) { return px + (yFromTop * w + x) * 4; };
    // Bottom half red; a bar across the top, filled on its left half in blue; black elsewhere.
    EXPECT_GT(at(45, 150)[0], 200);
    EXPECT_LT(at(45, 150)[2], 50);
    EXPECT_GT(at(10, 5)[2], 200);
    EXPECT_LT(at(80, 5)[2], 50);
    // Row 60 is above the middle row, 80, where the red half begins.
    EXPECT_LT(at(45, 60)[0], 50);
    stbi_image_free(px);
}

} // namespace
} // namespace uitest

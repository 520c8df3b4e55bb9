/*
 * Loads a UI window from scene JSON written to a temporary folder, then checks what the loader and
 * the UI system made of it. The first half reads back layout and enum fields from the components;
 * the second drives the button with raw pointer events and runs frames so the UI can act on them.
 * The screen is 720x1280 against a reference resolution of 1080x1920, so each pixel figure is a
 * scene value times 2/3.
 */
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "TestSupport.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

namespace {

// A designer's window: a canvas with a label and a button, set up in a scene file.
constexpr const char* kScene = R"({
  "objects": [
    { "name": "EventSystem", "components": [ { "type": "EventSystem", "fields": { "pixelDragThreshold": 20 } } ] },
    { "name": "Window", "id": 1, "components": [
        { "type": "Canvas", "fields": { "sortingOrder": 3, "referenceResolution": [1080, 1920] } },
        { "type": "GraphicRaycaster" } ],
      "children": [
        { "name": "Title", "components": [
            { "type": "RectTransform", "fields": { "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                                    "sizeDelta": [0, 200], "anchoredPosition": [0, -50] } },
            { "type": "Text", "fields": { "text": "LEVEL 1", "fontSize": 90, "alignment": 4, "raycastTarget": false,
                                          "color": "#ffffff", "effect": 1 } } ] },
        { "name": "Continue", "id": 2, "components": [
            { "type": "RectTransform", "fields": { "sizeDelta": [600, 200] } },
            { "type": "Image", "id": 3, "fields": { "color": [0.2, 0.8, 0.3] } },
            { "type": "Button", "fields": { "targetGraphic": {"ref": 3}, "pressedColor": "#808080ff" } } ] }
      ] }
  ]
})";

TEST(UiSceneTest, WidgetsLoadFromASceneFileAndWork) {
    test::TempDir dir;
    test::WriteFile(dir.File("Window.scene.json"), kScene);
    RegisterModules(AllModules());
    EngineSettings settings = ScreenSettings(720, 1280);
    settings.contentRoots = {dir.Path()};
    TestEngine engine(settings, {platform::Module(), ui::Module()});
    Input& input = engine.System<Input>();
    LogCapture capture;
    ASSERT_TRUE(engine.Scenes().LoadScene("Window"));
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list after a clean load.
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u) << capture.Lines().front();

    auto* button = engine.FindFirst<Button>();
    ASSERT_NE(button, nullptr);
    const Rect r = button->Owner().GetComponent<RectTransform>()->ScreenRect();
    EXPECT_NEAR(r.width, 400, 0.01); // 600 units at 2/3 px per unit
    // The button keeps its default centre anchoring, so the margin is (720 - 400) / 2 = 160.
    EXPECT_NEAR(r.x, 160, 0.01);
    auto* title = engine.FindFirst<Text>();
    ASSERT_NE(title, nullptr);
    // The scene file stores enums as numbers: alignment 4 must arrive as MiddleCenter, and effect
    // 1 as Outline.
    EXPECT_EQ(title->alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(title->effect, Text::Effect::Outline);
    // Screen y grows upwards and a rect's y is its bottom edge. The title hangs 50 units below the
    // top and is 200 high, so its bottom lies 250 units down: 1280 - 166.67 = 1113.33.
    EXPECT_NEAR(title->Owner().GetComponent<RectTransform>()->ScreenRect().y, 1280 - 250.0 * 2 / 3, 0.01);

    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    input.PointerEvent({0, RawPointerEvent::Type::Down, {360, 640}, {0, 0}});
    engine.Frame(1.0f / 60);
    // The pressed colour's 0x80 is 128 / 255 = 0.5019608. Reading it through targetGraphic also
    // shows that the scene's reference to id 3 reached the Image.
    EXPECT_EQ(button->targetGraphic->Tint(), Color(0.5019608f, 0.5019608f, 0.5019608f, 1));
    // 12 px at 720x1280 is under the designer's 20 px threshold (13.3 px here): still a click.
    input.PointerEvent({0, RawPointerEvent::Type::Move, {372, 640}, {0, 0}});
    input.PointerEvent({0, RawPointerEvent::Type::Up, {372, 640}, {0, 0}});
    engine.Frame(1.0f / 60);
    EXPECT_EQ(clicks, 1);
}

} // namespace

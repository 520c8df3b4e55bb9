/*
 * Builds a platform window as a tree of scene objects and reports its closing. Open makes a root
 * with a canvas and a PlatformWindowCloser, an optional backdrop, and a plate holding the title,
 * the lines and the close button. A tap on that button calls the closer, which destroys the root
 * and then runs the caller's action. CloseButton and PressClose find the same button again by its
 * path, so the object names given in Open and the path in CloseButtonOf must change together.
 */
#include "ui/UiPlatformWindows.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {
// Drawn above every window of the game.
constexpr int32_t kSortingOrder = 30000;
// Its alpha of 1 is a placeholder: Open replaces it with the opacity the window asks for.
const Color kBackdrop{0.02f, 0.02f, 0.06f, 1};
const Color kPlate{0.16f, 0.16f, 0.24f, 1};
const Color kLink{0.55f, 0.8f, 1, 1};
const Color kButton{1, 0.78f, 0.1f, 1};
const Color kButtonText{0.15f, 0.1f, 0.3f, 1};

// Holds the close action of one window; runs it once, after the window is gone.
class PlatformWindowCloser final : public Component {
public:
    std::function<void()> onClose;
    // The flag makes a second tap or press do nothing. The action is moved into a local first
    // because onClose is a member of a component on the object being destroyed, so the call does
    // not depend on when that component is freed.
    void Close() {
        if (closed_) return;
        closed_ = true;
        auto action = std::move(onClose);
        Engine::Current().Destroy(Owner());
        if (action) action();
    }

private:
    bool closed_ = false;
};

SceneObject& Element(SceneObject& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax, Vec2 position,
                     Vec2 size) {
    SceneObject& o = Engine::Current().CreateObject(name, &parent);
    auto& r = o.AddComponent<RectTransform>();
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.anchoredPosition = position;
    r.sizeDelta = size;
    return o;
}

Image& Plain(SceneObject& o, Color color, bool takesTaps) {
    auto& image = o.AddComponent<Image>();
    image.color = color;
    image.raycastTarget = takesTaps;
    return image;
}

Text& Label(SceneObject& o, std::string value, int32_t size, Color color) {
    auto& text = o.AddComponent<Text>();
    text.text = std::move(value);
    text.fontSize = size;
    text.alignment = TextAnchor::MiddleCenter;
    text.color = color;
    text.raycastTarget = false;
    return text;
}

Button& TappedBy(SceneObject& o, PlatformWindowCloser& owner, std::function<void()> action) {
    auto& button = o.AddComponent<Button>();
    button.onClick.Add(&owner, std::move(action), &owner);
    return button;
}

// The closer component marks a window opened here; for an object without one the answer is null,
// even if it has a child of the same path.
Button* CloseButtonOf(SceneObject& window) {
    if (!window.GetComponent<PlatformWindowCloser>()) return nullptr;
    SceneObject* close = window.Find("Plate/CloseButton");
    return close ? close->GetComponent<Button>() : nullptr;
}

// Platform windows drawn as a canvas above every window of the game.
class UiPlatformWindowPresenter final : public PlatformWindowPresenter {
public:
    Ref<SceneObject> Open(PlatformWindowSpec spec) override;
    SceneObject* CloseButton(SceneObject& window) override {
        Button* button = CloseButtonOf(window);
        return button ? &button->Owner() : nullptr;
    }
    // Goes through the button itself, so it takes the same route as a tap. True means that the
    // button was found and pressed.
    bool PressClose(SceneObject& window) override {
        Button* button = CloseButtonOf(window);
        if (!button) return false;
        button->Press();
        return true;
    }
};

} // namespace

std::unique_ptr<PlatformWindowPresenter> MakeUiPlatformWindowPresenter() {
    return std::make_unique<UiPlatformWindowPresenter>();
}

Ref<SceneObject> UiPlatformWindowPresenter::Open(PlatformWindowSpec spec) {
    const Vec2 mid{0.5f, 0.5f};
    SceneObject& root = Engine::Current().CreateObject(spec.objectName);
    root.KeepAcrossScenes();
    auto& canvas = root.AddComponent<Canvas>();
    canvas.sortingOrder = kSortingOrder;
    // The plate fits a 3:4 screen with margins, so at Expand it stays whole on every screen.
    canvas.referenceResolution = {1080, 1440};
    canvas.screenMatchMode = Canvas::ScreenMatchMode::Expand;
    root.AddComponent<GraphicRaycaster>();
    auto& closer = root.AddComponent<PlatformWindowCloser>();
    closer.onClose = std::move(spec.onClose);

    // The backdrop is stretched over the whole root and takes taps, even at opacity 0; a window
    // that is not modal gets none.
    if (spec.modal) {
        Color backdrop = kBackdrop;
        backdrop.a = std::clamp(spec.backdropOpacity, 0.0f, 1.0f);
        Plain(Element(root, "Backdrop", {0, 0}, {1, 1}, {0, 0}, {0, 0}), backdrop, true);
    }
    const float lineHeight = 110;
    // The height grows with the lines: three give 520 + 330 = 850, with the lines placed 250, 360
    // and 470 below the plate's top. Eight give 1400, still within the 1440 of the reference
    // height.
    const float plateHeight = 520 + lineHeight * static_cast<float>(spec.lines.size());
    SceneObject& plate = Element(root, "Plate", mid, mid, {0, 0}, {940, plateHeight});
    Plain(plate, kPlate, false);
    Label(Element(plate, "Title", {0.5f, 1}, {0.5f, 1}, {0, -110}, {860, 140}), spec.title, 72, Color::White());
    for (size_t i = 0; i < spec.lines.size(); ++i) {
        auto& line = spec.lines[i];
        SceneObject& o = Element(plate, "Line" + std::to_string(i), {0.5f, 1}, {0.5f, 1},
                                 {0, -250 - lineHeight * static_cast<float>(i)}, {860, lineHeight - 10});
        Label(o, line.text, 34, line.onTap ? kLink : Color::White());
        // Label switches tap taking off, so a line with an action has to switch it back on.
        // Tapping such a line runs its action only; nothing here closes the window.
        if (line.onTap) {
            o.GetComponent<Text>()->raycastTarget = true;
            TappedBy(o, closer, std::move(line.onTap));
        }
    }
    SceneObject& close = Element(plate, "CloseButton", {0.5f, 0}, {0.5f, 0}, {0, 130}, {560, 160});
    Plain(close, kButton, true);
    TappedBy(close, closer, [&closer] { closer.Close(); });
    Label(Element(close, "Label", {0, 0}, {1, 1}, {0, 0}, {0, 0}), spec.closeLabel, 64, kButtonText);
    return Ref<SceneObject>(root);
}

} // namespace engine

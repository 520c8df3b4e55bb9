#include "platform/PlatformWindow.h"

#include <spawn.h>
#include <sys/wait.h>

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

extern char** environ;

namespace engine {
namespace {

// Drawn above every window of the game.
constexpr int32_t kSortingOrder = 30000;
const Color kBackdrop{0.02f, 0.02f, 0.06f, 0.96f};
const Color kPlate{0.16f, 0.16f, 0.24f, 1};
const Color kLink{0.55f, 0.8f, 1, 1};
const Color kButton{1, 0.78f, 0.1f, 1};
const Color kButtonText{0.15f, 0.1f, 0.3f, 1};

// Holds the close action of one window; runs it once, after the window is gone.
class PlatformWindowCloser final : public Component {
public:
    std::function<void()> onClose;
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

} // namespace

Ref<SceneObject> OpenPlatformWindow(PlatformWindowSpec spec) {
    const Vec2 mid{0.5f, 0.5f};
    SceneObject& root = Engine::Current().CreateObject(spec.objectName);
    root.DontDestroyOnLoad();
    auto& canvas = root.AddComponent<Canvas>();
    canvas.sortingOrder = kSortingOrder;
    root.AddComponent<GraphicRaycaster>();
    auto& closer = root.AddComponent<PlatformWindowCloser>();
    closer.onClose = std::move(spec.onClose);

    if (spec.modal) Plain(Element(root, "Backdrop", {0, 0}, {1, 1}, {0, 0}, {0, 0}), kBackdrop, true);
    const float lineHeight = 110;
    const float plateHeight = 520 + lineHeight * static_cast<float>(spec.lines.size());
    SceneObject& plate = Element(root, "Plate", mid, mid, {0, 0}, {940, plateHeight});
    Plain(plate, kPlate, false);
    Label(Element(plate, "Title", {0.5f, 1}, {0.5f, 1}, {0, -110}, {860, 140}), spec.title, 72, Color::White());
    for (size_t i = 0; i < spec.lines.size(); ++i) {
        auto& line = spec.lines[i];
        SceneObject& o = Element(plate, "Line" + std::to_string(i), {0.5f, 1}, {0.5f, 1},
                                 {0, -250 - lineHeight * static_cast<float>(i)}, {860, lineHeight - 10});
        Label(o, line.text, 34, line.onTap ? kLink : Color::White());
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

Button* PlatformWindowCloseButton(SceneObject& window) {
    if (!window.GetComponent<PlatformWindowCloser>()) return nullptr;
    SceneObject* close = window.Find("Plate/CloseButton");
    return close ? close->GetComponent<Button>() : nullptr;
}

bool ClosePlatformWindow(SceneObject& window) {
    Button* button = PlatformWindowCloseButton(window);
    if (!button) return false;
    button->Press();
    return true;
}

void OpenLinkInBrowser(const std::string& url) {
    if (Application::IsHeadless() || url.empty()) return;
    // xdg-open hands the link to the desktop's browser; without one nothing happens. No shell is
    // involved, so the link is passed as one argument whatever it contains.
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) == 0) {
        int status = 0;
        waitpid(pid, &status, WNOHANG);
    }
}

} // namespace engine

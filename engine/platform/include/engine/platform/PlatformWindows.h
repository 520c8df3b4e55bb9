#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {

// A window drawn by a platform piece (an ad, the consent dialog) over everything the game shows: a
// plate with a title, lines of text and one close button, and for a modal window a dimmed
// full-screen backdrop. A modal window takes every pointer event while it shows, as a phone's own
// window over the game does: the pointer event system routes events only into it, and the polled
// pointer state (Input) does not see the presses made on it (a non-modal one lets taps beside its
// plate through to the game). Each line may be a link: tapping it calls its action. The window
// lives in the persistent scene, so a scene change never takes it away while the platform waits
// for its close.
struct PlatformWindowLine {
    std::string text;
    std::function<void()> onTap; // empty: plain text
};

struct PlatformWindowSpec {
    std::string objectName;
    std::string title;
    std::vector<PlatformWindowLine> lines;
    std::string closeLabel;
    std::function<void()> onClose;
    bool modal = true;
    // How much of the game the backdrop of a modal window hides (0 clear .. 1 opaque).
    float backdropOpacity = 0.96f;
};

// Draws platform windows. The platform pieces only describe a window; the ui module draws it with
// its canvases, so the platform module never depends on the user interface.
class PlatformWindowPresenter {
public:
    virtual ~PlatformWindowPresenter() = default;
    // The window's root object. Its close button destroys the window, then calls onClose once.
    virtual Ref<SceneObject> Open(PlatformWindowSpec spec) = 0;
    // The object of the window's close button (where a player's finger closes it), or null when
    // the object is not such a window.
    virtual SceneObject* CloseButton(SceneObject& window) = 0;
    // Presses the close button as a player's tap does; false when the object is not such a window.
    virtual bool PressClose(SceneObject& window) = 0;
};

// The current engine's window presenter, added by the ui module when the engine is assembled, and
// the platform windows it opened.
class PlatformWindows final : public EngineSystem {
public:
    // Made by the ui module, which draws the windows.
    static constexpr std::string_view OwningModule = "ui";
    explicit PlatformWindows(std::unique_ptr<PlatformWindowPresenter> presenter) : presenter_(std::move(presenter)) {}
    PlatformWindowPresenter& Presenter() { return *presenter_; }

    // Keeps a window the presenter opened; it counts until its object is destroyed (closed).
    void Opened(Ref<SceneObject> window, bool modal);
    // The modal window that takes the pointer events now (the one opened last of those showing), or
    // null while none shows.
    SceneObject* ModalWindow();
    // The modal window of the current engine, or null (also without a presenter).
    static SceneObject* CurrentModalWindow();

    bool RunsIn(FramePhase) const override { return false; }
    void Run(FramePhase, float) override {}

private:
    struct Open {
        Ref<SceneObject> window;
        bool modal = false;
    };
    std::unique_ptr<PlatformWindowPresenter> presenter_;
    std::vector<Open> open_;
};

} // namespace engine

#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {

// A window drawn by a platform piece (an ad, the consent dialog) over everything the game shows: a
// plate with a title, lines of text and one close button, and for a modal window a dimmed
// full-screen backdrop that takes every tap (a non-modal one lets taps beside its plate through to
// the game). Each line may be a link: tapping it calls its action. The window lives in the
// persistent scene, so a scene change never takes it away while the platform waits for its close.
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
};

// The window's root object. The close button destroys the window, then calls onClose once.
Ref<SceneObject> OpenPlatformWindow(PlatformWindowSpec spec);

// Presses the close button of a window made by OpenPlatformWindow (tests and the bot close it the
// way a player's tap does). False when the object is gone or not such a window.
bool ClosePlatformWindow(SceneObject& window);
// The close button of such a window, or null.
class Button;
Button* PlatformWindowCloseButton(SceneObject& window);

// Opens a web link in the system browser of a windowed desktop run; headless runs never do.
void OpenLinkInBrowser(const std::string& url);

} // namespace engine

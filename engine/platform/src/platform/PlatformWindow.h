#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/PlatformWindows.h"

namespace engine {

// The platform pieces' windows, drawn by the current engine's presenter (PlatformWindows). Without
// one, nothing opens and one error names the window and the fix.
Ref<SceneObject> OpenPlatformWindow(PlatformWindowSpec spec);

// Presses the close button of a window made by OpenPlatformWindow (tests and the bot close it the
// way a player's tap does). False when the object is gone or not such a window.
bool ClosePlatformWindow(SceneObject& window);
// The object of such a window's close button, or null.
SceneObject* PlatformWindowCloseButton(SceneObject& window);

// Whether a link is one to open in a browser: http or https (any case) with something after the
// scheme. Anything else (javascript:, file:, data:, a bare word) is never opened.
bool IsWebLink(const std::string& url);
// Opens a web link in the system browser of a windowed desktop run, or in a new tab of the page's
// browser; headless runs never do. A link that is not a web link is refused with one error.
void OpenLinkInBrowser(const std::string& url);

} // namespace engine

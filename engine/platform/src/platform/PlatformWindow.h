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

// Opens a web link in the system browser of a windowed desktop run, or in a new tab of the web
// page's browser; headless runs never do.
void OpenLinkInBrowser(const std::string& url);

} // namespace engine

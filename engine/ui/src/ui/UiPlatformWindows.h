#pragma once
#include <memory>

#include "engine/platform/PlatformWindows.h"

namespace engine {

// The presenter that draws platform windows with the engine's canvases (added by the ui module).
std::unique_ptr<PlatformWindowPresenter> MakeUiPlatformWindowPresenter();

} // namespace engine

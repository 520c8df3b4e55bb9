#pragma once
#include "engine/core/EngineModule.h"

// The ui module: canvases, rect transforms, graphics, buttons, the event system and raycasters, and the windows of platform pieces.
namespace engine::ui {

// The UI component types and the ttf font loader.
void Register(ComponentRegistry& registry);
// The UiSystem (pointer dispatch, layout) and the presenter that draws platform windows.
void AddSystems(Engine& engine);
inline EngineModule Module() { return {"ui", &Register, &AddSystems}; }

} // namespace engine::ui

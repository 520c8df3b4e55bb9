#pragma once
#include "engine/core/EngineModule.h"

// The timeline module: timeline assets, their tracks and clips, and the PlayableDirector.
namespace engine::timeline {

// PlayableDirector, TimelineAsset and the built-in track types.
void Register(ComponentRegistry& registry);
// The TimelineSystem (Late 300).
void AddSystems(Engine& engine);
inline EngineModule Module() { return {"timeline", &Register, &AddSystems}; }

} // namespace engine::timeline

#pragma once
#include "engine/core/EngineModule.h"

// The io module: the content catalogue (assets by name from the content folders), scene and
// template files, copies of live trees, and the preference store.
namespace engine::io {

// The template file loader.
void Register(ComponentRegistry& registry);
// Its systems: the AssetCatalogue over the settings' content folders, the PreferenceStore (in
// memory until the program sets the player's own) and the SceneSource that reads scene and
// template files.
void AddSystems(Engine& engine);
inline EngineModule Module() { return {"io", &Register, &AddSystems}; }

} // namespace engine::io

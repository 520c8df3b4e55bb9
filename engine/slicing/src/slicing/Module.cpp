/*
 * Connects the slicing module to an engine: its two component types go into the registry and
 * SliceSystem joins the engine's systems.
 */
#include "engine/slicing/Module.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/slicing/Knife.h"
#include "engine/slicing/SliceSystem.h"
#include "engine/slicing/Sliceable.h"

namespace engine::slicing {

void Register(ComponentRegistry& registry) { registry.Register<Sliceable, Knife>(); }

void AddSystems(Engine& engine) { engine.AddSystem<SliceSystem>(); }

} // namespace engine::slicing

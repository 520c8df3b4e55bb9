/*
 * Registers the Sliceable component; SliceSystem::Of adds its system when first asked.
 */
#include "engine/slicing/Module.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/slicing/Sliceable.h"

namespace engine::slicing {

void Register(ComponentRegistry& registry) { registry.Register<Sliceable>("Sliceable"); }

void AddSystems(Engine&) {}

} // namespace engine::slicing

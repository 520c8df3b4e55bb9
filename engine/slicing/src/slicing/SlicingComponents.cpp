/*
 * Registers the Sliceable component type with the component registry under the name "Sliceable".
 */
#include "engine/slicing/SlicingComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/slicing/Sliceable.h"

namespace engine {

void RegisterSlicingComponents() { ComponentRegistry::Register<Sliceable>("Sliceable"); }

} // namespace engine

#pragma once

namespace engine {

// Registers the slicing module's component types (Sliceable) by name.
void RegisterSlicingComponents();

} // namespace engine

#include "engine/core/ComponentRegistry.h"
#include "engine/slicing/SlicingComponents.h"

namespace engine {

// Each engine module adds its registration call here.
void RegisterEngineComponents() {
    RegisterSlicingComponents();
}

} // namespace engine

#include "engine/core/ComponentRegistry.h"

namespace engine {

void RegisterRenderComponents();

// Each engine module adds its registration call here.
void RegisterEngineComponents() {
    RegisterRenderComponents();
}

} // namespace engine

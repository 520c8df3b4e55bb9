#include "engine/core/ComponentRegistry.h"

namespace engine {

// Each engine module adds its registration call here.
void RegisterEngineComponents() {
}

} // namespace engine

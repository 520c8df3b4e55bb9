#include "engine/core/ComponentRegistry.h"
#include "engine/physics/PhysicsComponents.h"

namespace engine {

// Each engine module adds its registration call here.
void RegisterEngineComponents() {
    RegisterPhysicsComponents();
}

} // namespace engine

#include "engine/core/ComponentRegistry.h"

#include "engine/animation/AnimationModules.h"

namespace engine {

// Each engine module adds its registration call here.
void RegisterEngineComponents() {
    RegisterAnimationTypes();
}

} // namespace engine

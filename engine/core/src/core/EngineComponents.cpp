/*
 * Registers the UI, audio, slicing, animation, render and physics modules in one call, in that
 * order. The render function is declared by hand below, so its definition must keep that
 * signature.
 */
#include "engine/core/ComponentRegistry.h"
#include "engine/slicing/SlicingComponents.h"
#include "engine/physics/PhysicsComponents.h"

#include "audio/RegisterAudio.h"
#include "ui/RegisterUi.h"
#include "engine/animation/AnimationModules.h"

namespace engine {

void RegisterRenderComponents();

// Each engine module adds its registration call here.
void RegisterEngineComponents() {
    RegisterUiTypes();
    RegisterAudioTypes();
    RegisterSlicingComponents();
    RegisterAnimationTypes();
    RegisterRenderComponents();
    RegisterPhysicsComponents();
}

} // namespace engine

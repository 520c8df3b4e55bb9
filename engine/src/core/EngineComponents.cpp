#include "engine/core/ComponentRegistry.h"

#include "audio/RegisterAudio.h"
#include "ui/RegisterUi.h"

namespace engine {

// Each engine module adds its registration call here.
void RegisterEngineComponents() {
    RegisterUiTypes();
    RegisterAudioTypes();
}

} // namespace engine

#pragma once
#include "engine/core/EngineModule.h"

// The audio module: clips, sources, the listener and the audio device.
namespace engine::audio {

// AudioSource, AudioListener and the wav and ogg loaders.
void Register(ComponentRegistry& registry);
// The AudioSystem on the default output device, or on none when the settings turn audio output off.
void AddSystems(Engine& engine);
inline EngineModule Module() { return {"audio", &Register, &AddSystems}; }

} // namespace engine::audio

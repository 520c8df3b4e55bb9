#pragma once

namespace engine {

// Registers the audio component types and the WAV and OGG loaders.
void RegisterAudioTypes();

} // namespace engine

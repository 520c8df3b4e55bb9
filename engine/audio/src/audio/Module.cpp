/*
 * Plugs audio into the engine: one function registers the component types and clip loaders, the
 * other adds the system that owns the device.
 */
#include "engine/audio/Module.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/io/AssetCatalogue.h"

namespace engine::audio {

void Register(ComponentRegistry& registry) {
    registry.Register<AudioSource, AudioListener>();
    for (const char* kind : {"wav", "ogg"}) {
        // The loader never sees `kind`: telling wav from ogg is left to LoadFile.
        AssetCatalogue::RegisterLoader(kind, [](const std::string& path) -> Result<std::shared_ptr<Asset>> {
            auto clip = AudioClip::LoadFile(path);
            if (!clip) return Error{clip.ErrorMessage()};
            return std::shared_ptr<Asset>(clip.Value());
        });
    }
}

void AddSystems(Engine& engine) {
    // With output off the system is still added, so NoteStart can record starts without a device.
    engine.AddSystem<AudioSystem>(engine.Settings().audioOutput ? AudioSystem::Device::Default
                                                                : AudioSystem::Device::None);
}

} // namespace engine::audio

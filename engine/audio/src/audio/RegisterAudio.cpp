/*
 * Hands the component registry the two audio component types under fixed names, and gives the
 * asset catalogue one shared loading routine for both clip formats.
 */
#include "audio/RegisterAudio.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/io/AssetCatalogue.h"

namespace engine {

void RegisterAudioTypes() {
    ComponentRegistry::Register<AudioSource>("AudioSource");
    ComponentRegistry::Register<AudioListener>("AudioListener");
    for (const char* kind : {"wav", "ogg"}) {
        AssetCatalogue::RegisterLoader(kind, [](const std::string& path) -> Result<std::shared_ptr<Asset>> {
            auto clip = AudioClip::LoadFile(path);
            // A failed load travels on as an Error holding the clip's own message.
            if (!clip) return Error{clip.ErrorMessage()};
            return std::shared_ptr<Asset>(clip.Value());
        });
    }
}

} // namespace engine

/*
 * Connects timelines to an engine: one call registers the director component, the timeline asset
 * type and the built-in track types, the other adds the system that advances directors each frame.
 */
#include "engine/timeline/Module.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/io/AssetCatalogue.h"
#include "engine/timeline/PlayableDirector.h"
#include "engine/timeline/TimelineAsset.h"
#include "engine/timeline/TimelineSystem.h"
#include "timeline/BuiltinClips.h"

namespace engine::timeline {

void Register(ComponentRegistry& registry) {
    registry.Register<PlayableDirector>();
    AssetCatalogue::RegisterType<TimelineAsset>("TimelineAsset");
    RegisterBuiltinTrackTypes();
}

void AddSystems(Engine& engine) { engine.AddSystem<TimelineSystem>(); }

} // namespace engine::timeline

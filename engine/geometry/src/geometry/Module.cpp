/*
 * Registers LoadMeshFile as the catalogue's loader for "mesh.json" files; adds no systems.
 */
#include "engine/geometry/Module.h"

#include "engine/io/AssetCatalogue.h"
#include "geometry/MeshFile.h"

namespace engine::geometry {

void Register(ComponentRegistry&) { AssetCatalogue::RegisterLoader("mesh.json", LoadMeshFile); }

void AddSystems(Engine&) {}

} // namespace engine::geometry

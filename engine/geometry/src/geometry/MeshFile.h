#pragma once
// Reading mesh files ("NAME.mesh.json": positions, normals, tangents, colours, uv0..uv3, submeshes,
// bone weights and bind poses). Internal to the geometry module, which registers it as the loader
// of the "mesh.json" kind.
#include <memory>
#include <string>

#include "engine/core/Result.h"
#include "engine/io/Asset.h"

namespace engine {

// The mesh of a file; a malformed file is refused with one error naming the file, the JSON path
// and the reason (limits in engine/io/ContentLimits.h).
Result<std::shared_ptr<Asset>> LoadMeshFile(const std::string& path);

} // namespace engine

#pragma once
// The quick way through a mesh file as the content tools write it: one object of the known members,
// each an array of number arrays (bone weights: of {"index": [...], "weight": [...]}), no repeated
// or unknown member, no string escapes. It reads the numbers straight from the text, without a
// JSON tree, and applies the same limits as the full reader; anything else (and every fault) is
// left to the full reader, which reports it.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/geometry/Mesh.h"

namespace engine {

// True when the text is such a file and all of it is within the limits: then `mesh` holds its
// streams, submeshes, bone weights and bind poses and `colors` its colours. False leaves them in
// an unspecified state.
bool ReadPlainMeshText(const std::string& text, Mesh& mesh, std::vector<Vec4>& colors);

} // namespace engine

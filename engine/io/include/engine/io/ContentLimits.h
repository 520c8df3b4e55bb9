#pragma once
// The largest content the loaders accept. Each limit is checked before the loader recurses or
// allocates for the thing it bounds, so a damaged or hostile file is refused with an error instead
// of exhausting the stack or the memory. docs/content.md lists them for designers.
#include <cstddef>

namespace engine::content_limits {

// A JSON content file (scene, template, asset, mesh) and a JSON record. The parser's tree of a file
// takes a small multiple of its size, so this also bounds what the parser allocates.
constexpr size_t kMaxJsonFileBytes = size_t{16} << 20;
// Arrays and objects inside arrays and objects, counted from the document's top.
constexpr int kMaxJsonDepth = 64;
// Members of one JSON object (designer structs have a few dozen at most).
constexpr size_t kMaxObjectMembers = 256;
// Objects inside objects (children, and template instances with their own trees) in one build.
constexpr int kMaxObjectDepth = 48;
// Templates inside templates ("A" holds an instance of "B", which holds one of "C" ...).
constexpr int kMaxTemplateDepth = 16;
// Assets loading assets (a level table naming its levels, which name their materials ...).
constexpr size_t kMaxAssetDepth = 32;
// Objects one scene or template build may make, counting every template instance's tree.
constexpr size_t kMaxObjectsPerBuild = 200'000;
// Components on one object.
constexpr size_t kMaxComponentsPerObject = 256;
// Elements of one designer list field (tracks, clips, waypoints, levels ...).
constexpr size_t kMaxListElements = 65'536;
// A mesh: vertices, indices over all submeshes, submeshes, bones (bind poses).
constexpr size_t kMaxMeshVertices = size_t{1} << 20;
constexpr size_t kMaxMeshIndices = size_t{3} << 22;
constexpr size_t kMaxSubmeshes = 64;
constexpr size_t kMaxBones = 1024;
// Vertex positions and bind pose entries stay within this distance of the origin, so products of
// coordinates (normals, plane tests, slicing) stay far inside float range.
constexpr float kMaxMeshCoordinate = 1.0e6f;

// An image (width x height) and a sound (samples over all channels: ten minutes of 48 kHz stereo).
constexpr size_t kMaxImagePixels = size_t{8192} * 8192;
constexpr size_t kMaxSoundSamples = size_t{10} * 60 * 48'000 * 2;

} // namespace engine::content_limits

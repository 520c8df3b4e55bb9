#pragma once
#include <memory>
#include <string>
#include <vector>

#include "MeshAnimator/MeshAnimation.h"
#include "engine/core/Result.h"
#include "engine/geometry/Mesh.h"

namespace MeshAnimator {

// The compact form of a MeshAnimation, written by the baking tool at build time ("NAME.meshanim"
// loads as the MeshAnimation NAME). All frames share one topology, so the file holds the vertex
// colours and submeshes once and then each frame's positions and normals:
//
//   "BWMESHANIM" u32 version(2) u32 vertexCount u32 frameCount u32 submeshCount
//   vertexCount x 4 f32 colours (r g b a; empty when the first u32 flag is 0)
//   per submesh: u32 indexCount, indexCount x u32
//   per frame:   vertexCount x 3 f32 positions, vertexCount x 3 f32 normals
//
// In version 2 every frame after the first holds each 32-bit word exclusive-or the same word of
// the frame before (lossless; consecutive frames differ in few bits, so the file compresses far
// better). Version 1 holds every frame as it is, and still loads.
//
// Numbers are little-endian. A damaged file is refused with an error naming the file and the fault.
engine::Status WriteMeshAnimationFile(const std::string& path,
                                      const std::vector<std::shared_ptr<engine::Mesh>>& frames);
engine::Result<std::shared_ptr<MeshAnimation>> ReadMeshAnimationFile(const std::string& path);

// Registers the "meshanim" kind with the asset catalogue (the game's type registration calls it).
void RegisterMeshAnimationLoader();

} // namespace MeshAnimator

#pragma once
#include <memory>
#include <vector>

#include "engine/geometry/Mesh.h"
#include "engine/io/Asset.h"

namespace MeshAnimator {

// Baked frames of one animation: a ready-made mesh per frame, in play order. Shared by every
// player that shows it; nobody modifies the meshes.
//
// Two forms load as this asset: a "*.asset.json" of type "MeshAnimation" listing mesh names in
// `frames`, and the compact "*.meshanim" file the baking tool writes (MeshAnimationFile.h).
class MeshAnimation final : public engine::Asset {
public:
    std::vector<engine::AssetRef<engine::Mesh>> frames;

    // The mesh of a frame; frame must be below FrameCount().
    engine::Mesh* operator[](int frame) const { return frames[static_cast<size_t>(frame)].Get(); }
    std::shared_ptr<engine::Mesh> Frame(int frame) const { return frames[static_cast<size_t>(frame)].Shared(); }
    int FrameCount() const { return static_cast<int>(frames.size()); }

    void Fields(engine::FieldVisitor& f) override { f("frames", frames); }
    // An animation without frames cannot be played: reported naming the file and `frames`.
    void Validate(engine::ValidationContext& context) override;
};

} // namespace MeshAnimator

#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/slicing/SlicePlane.h"
#include "engine/slicing/SliceResult.h"

namespace engine {

class SliceRig;

// Makes its object cuttable along a plane at run time.
//
// Slice(plane, callback) cuts every mesh the object and its descendants draw (static and skinned,
// every submesh) into the parts on either side of the plane, closes each cut with a cap (one more
// submesh, drawn with capMaterial), and makes two new root objects in the object's scene with the
// object's world pose: copies of the object's tree that keep the renderers (with their piece
// meshes), the skeleton and the animator, each with a rigid body and a box collider that fits it.
// The original's renderers are hidden; the object stays active, so its components and routines
// keep running.
//
// The work happens in the slice system's turn of the frame (FramePhase::Late, order 150: after
// tweens, before animation), at the first such turn after the call, so the pose cut is the one on
// screen. The callback then runs once with the result, on the main thread, unless this component
// was destroyed meanwhile (then nothing is made and the callback is dropped).
class Sliceable : public Component {
public:
    static constexpr std::string_view RegisteredName = "Sliceable";
    using Callback = std::function<void(const SliceResult&)>;

    // plane: in world space. A null callback is allowed (the pieces are still made).
    void Slice(const SlicePlane& plane, Callback callback);

    // Material of the cap faces (by name).
    std::string capMaterial;
    // Mass of each piece's rigid body, in kilograms.
    float pieceMass = 1.0f;
    // Cap texture coordinates: metres per uv unit.
    float capUvScale = 1.0f;

    // The rig that knows the renderer, body and animator components (default: the engine's).
    void SetRig(std::shared_ptr<SliceRig> rig) { rig_ = std::move(rig); }
    SliceRig& Rig();
    // True once a slice has made pieces; later slices of this object answer sliced = false.
    bool WasSliced() const { return wasSliced_; }

    void Fields(FieldVisitor& f) override;
    void Validate(ValidationContext& context) override;

    // Runs a queued request now (the slice system calls it).
    SliceResult Perform(const SlicePlane& plane);

private:
    std::shared_ptr<SliceRig> rig_;
    bool wasSliced_ = false;
};

} // namespace engine

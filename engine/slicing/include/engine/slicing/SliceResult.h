#pragma once
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {

// What a Sliceable reports after a slice. sliced is false when the plane missed the object or the
// request could not be honoured; then no objects were made.
struct SliceResult {
    bool sliced = false;
    Ref<SceneObject> outObjectNeg; // the piece on the negative side of the plane
    Ref<SceneObject> outObjectPos; // the piece on the positive side
};

} // namespace engine

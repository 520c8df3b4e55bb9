#pragma once
#include <memory>
#include <string_view>

#include "engine/geometry/Mesh.h"
#include "engine/io/Asset.h"
#include "engine/physics/Collider.h"

namespace engine {

// A static triangle mesh taken from a Mesh (all its submeshes). Only static: on a dynamic body it
// is left out of the simulation with a warning (a trigger or query target still works when the
// collider belongs to no body). The mesh is read when the collider enters the world; after
// changing it, disable and enable the collider.
class MeshCollider : public Collider {
public:
    static constexpr std::string_view RegisteredName = "MeshCollider";
    AssetRef<Mesh> mesh;
    void Fields(FieldVisitor& f) override;
};

} // namespace engine

#pragma once
#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/geometry/Mesh.h"
#include "engine/io/Asset.h"
#include "engine/io/FieldVisitor.h"

namespace engine {

// Holds the mesh an object's MeshRenderer draws: a shared mesh asset by name, or a mesh made at
// run time (SetMesh). The mesh is shared, never copied: change it only if it is yours.
class MeshFilter final : public Component {
public:
    static constexpr std::string_view RegisteredName = "MeshFilter";
    AssetRef<Mesh> mesh;

    void SetMesh(std::shared_ptr<Mesh> m) { mesh = AssetRef<Mesh>(std::move(m)); }
    Mesh* GetMesh() const { return mesh.Get(); }
    std::shared_ptr<Mesh> SharedMesh() const { return mesh.Shared(); }

    void Fields(FieldVisitor& f) override { f("mesh", mesh); }
};

} // namespace engine

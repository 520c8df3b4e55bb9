#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/io/FieldVisitor.h"
#include "engine/io/Asset.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"

namespace engine {

// What every drawn component shares: its materials (one per submesh), registration with the
// Renderer while enabled, and world bounds for culling. The component's enabled flag hides it.
class BaseRenderer : public Component {
public:
    std::vector<AssetRef<Material>> materials;

    // Bounds in world space of what this renderer draws (an empty box at the object when nothing).
    virtual Bounds WorldBounds() const = 0;
    Material* MaterialAt(size_t index) const;

    void Enabled() override;
    void Disabled() override;
};

} // namespace engine

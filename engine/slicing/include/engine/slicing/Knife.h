#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/io/FieldVisitor.h"
#include "engine/io/ValidationContext.h"

namespace engine {

// A cutting plane placed in the scene around something sliceable. Its object's position is the
// plane's point; the object's rotation turns the local `blade` (the edge's direction) and `move`
// (the direction the blade travels) into world space. A cut along it slices with the normal
// cross(move, blade), so the blade's sweep decides which piece is the positive one.
class Knife final : public engine::Component {
public:
    static constexpr std::string_view RegisteredName = "Knife";
    engine::Vec3 blade{1, 0, 0};
    engine::Vec3 move{0, 0, 1};

    engine::Vec3 Position() const { return Owner().Position(); }
    engine::Vec3 BladeDirection() const { return Owner().Rotation() * blade; }
    engine::Vec3 MoveDirection() const { return Owner().Rotation() * move; }

    void Fields(engine::FieldVisitor& f) override {
        f("blade", blade);
        f("move", move);
    }
    // Parallel (or zero) directions give no plane: the slicer would refuse every cut along it.
    void Validate(engine::ValidationContext& context) override {
        if (!(glm::length(glm::cross(move, blade)) > 1e-6f))
            context.Error("move", "is parallel to blade (or one of them is zero); the knife gives no cutting plane");
    }
};

} // namespace engine

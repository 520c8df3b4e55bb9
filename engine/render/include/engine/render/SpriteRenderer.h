#pragma once
#include <memory>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/geometry/Mesh.h"
#include "engine/render/BaseRenderer.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class SpriteDrawMode {
    Simple = 0, // the sprite at its own size (size is ignored)
    Sliced = 1, // drawn at size: the borders keep their size, the middle stretches
    Tiled = 2,  // drawn at size: the middle repeats at the sprite's size, borders kept
};

// Draws a sprite as a quad in the object's XY plane facing -Z (towards a camera looking along +Z),
// tinted by color (sRGB), with the "Sprite" shader unless materials[0] names another material.
class SpriteRenderer final : public BaseRenderer {
public:
    static constexpr std::string_view RegisteredName = "SpriteRenderer";
    SpriteRenderer() : BaseRenderer(kPrepares) {}

    AssetRef<Sprite> sprite;
    Color color = Color::White();
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vec2 size{1, 1}; // world units, for sliced and tiled drawing
    bool flipX = false;
    bool flipY = false;

    // The size drawn: size for sliced and tiled, the sprite's own for simple.
    Vec2 DrawnSize() const;
    // The quad mesh (rebuilt when the sprite, mode, size, colour or flips changed).
    const std::shared_ptr<Mesh>& BuildMesh();
    Bounds WorldBounds() const override;
    void Prepare() override { BuildMesh(); }
    void CollectDraws(DrawCollector& draws) override;

    void Fields(FieldVisitor& f) override {
        f("sprite", sprite);
        f("color", color);
        f("drawMode", drawMode);
        f("size", size);
        f("flipX", flipX);
        f("flipY", flipY);
        f("materials", materials);
    }

private:
    std::shared_ptr<Mesh> mesh_;
    struct Key {
        const Sprite* sprite = nullptr;
        SpriteDrawMode mode{};
        Vec2 size{};
        Color color{};
        bool flipX = false, flipY = false;
        bool operator==(const Key&) const = default;
    } built_;
};

} // namespace engine

#pragma once
#include "engine/core/Math.h"
#include "engine/io/Asset.h"
#include "engine/render/Texture.h"

namespace engine {

// A rectangle of a texture drawn by SpriteRenderer and UI images. Sizes are in pixels of the
// texture; pixelsPerUnit turns them into world units. border (left, bottom, right, top, pixels)
// marks the edges that sliced drawing keeps unscaled. Without a texture the sprite is plain white
// with the rect's size (100 x 100 pixels unless set).
class Sprite : public Asset {
public:
    AssetRef<Texture> texture;
    Vec4 rect{0, 0, 0, 0};  // x, y, width, height in pixels; 0 width: the whole texture
    Vec2 pivot{0.5f, 0.5f}; // 0..1 within the rect
    float pixelsPerUnit = 100;
    Vec4 border{0, 0, 0, 0}; // left, bottom, right, top in pixels

    // The rect with the whole-texture default applied.
    Vec4 PixelRect() const;
    // Size in world units at pixelsPerUnit.
    Vec2 Size() const;
    // Texture coordinates (u0, v0, u1, v1) of the rect.
    Vec4 UvRect() const;

    void Fields(FieldVisitor& f) override {
        f("texture", texture);
        f("rect", rect);
        f("pivot", pivot);
        f("pixelsPerUnit", pixelsPerUnit);
        f("border", border);
    }
    void Validate(ValidationContext& context) override;
};

} // namespace engine

/*
 * Resolves a material's shader and render queue, and a sprite's pixel rect, world size and texture
 * coordinates. Unusable values fall back to ones that can be drawn, while the Validate methods
 * report them. Size and UvRect both start from PixelRect, so its defaults reach them too.
 */
#include "engine/render/Material.h"

#include "engine/io/ValidationContext.h"
#include "engine/render/Sprite.h"

namespace engine {

bool Material::ShaderFromName(const std::string& name, ShaderKind& kind) {
    static const std::pair<const char*, ShaderKind> names[] = {
        {"Lit", ShaderKind::Lit},
        {"Unlit", ShaderKind::Unlit},
        {"UnlitTransparent", ShaderKind::UnlitTransparent},
        {"Additive", ShaderKind::Additive},
        {"Sprite", ShaderKind::Sprite},
    };
    for (auto& [n, k] : names)
        if (name == n) {
            kind = k;
            return true;
        }
    return false;
}

ShaderKind Material::Shader() const {
    // ShaderFromName writes its output only on a match, so an unknown name stays Lit.
    ShaderKind k = ShaderKind::Lit;
    ShaderFromName(shader, k);
    return k;
}

int Material::RenderQueueValue() const {
    // Zero counts as a set queue; only a negative value leaves the choice to the shader.
    if (renderQueue >= 0) return renderQueue;
    switch (Shader()) {
    case ShaderKind::Lit:
    case ShaderKind::Unlit: return RenderQueue::Geometry;
    default: return RenderQueue::Transparent;
    }
}

void Material::Validate(ValidationContext& context) {
    ShaderKind k;
    if (!ShaderFromName(shader, k))
        context.Error("shader", "unknown shader '" + shader +
                                    "' (Lit, Unlit, UnlitTransparent, Additive or Sprite); drawn as Lit");
}

Vec4 Sprite::PixelRect() const {
    // Both sizes must be positive: a rect of width 64 and height 0 still means the whole texture.
    if (rect.z > 0 && rect.w > 0) return rect;
    if (const Texture* t = texture.Get()) return {0, 0, static_cast<float>(t->width), static_cast<float>(t->height)};
    return {0, 0, 100, 100};
}

Vec2 Sprite::Size() const {
    const Vec4 r = PixelRect();
    const float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    return {r.z / ppu, r.w / ppu};
}

Vec4 Sprite::UvRect() const {
    const Texture* t = texture.Get();
    if (!t || t->width <= 0 || t->height <= 0) return {0, 0, 1, 1};
    const Vec4 r = PixelRect();
    const float w = static_cast<float>(t->width), h = static_cast<float>(t->height);
    // On a 128 x 64 texture the rect (32, 0, 32, 64) gives (0.25, 0, 0.5, 1).
    return {r.x / w, r.y / h, (r.x + r.z) / w, (r.y + r.w) / h};
}

void Sprite::Validate(ValidationContext& context) {
    if (pixelsPerUnit <= 0) context.Error("pixelsPerUnit", "must be > 0");
    if (border.x < 0 || border.y < 0 || border.z < 0 || border.w < 0) context.Error("border", "must not be negative");
}

} // namespace engine

#pragma once
#include <string>

#include "engine/core/Color.h"
#include "engine/io/Asset.h"
#include "engine/render/Texture.h"

namespace engine {

// The built-in shaders, by the names materials give them.
enum class ShaderKind {
    Lit,              // "Lit": vertex colour as base tint, uv channel 2 (xyzw) as specular colour
    Unlit,            // "Unlit": colour x vertex colour x texture, opaque
    UnlitTransparent, // "UnlitTransparent": the same, alpha blended, drawn back to front
    Additive,         // "Additive": colour added onto what is behind, drawn back to front
    Sprite,           // "Sprite": texture x vertex colour x colour, alpha blended
};

// Render queues: opaque draws below Transparent run first, front to back; from Transparent on
// they run back to front after all opaque ones.
namespace RenderQueue {
inline constexpr int Geometry = 2000;
inline constexpr int Transparent = 3000;
} // namespace RenderQueue

// How a surface is drawn: a built-in shader by name, a colour (sRGB, as designers pick it), an
// optional texture and a render queue. A shared asset; renderers never change it.
class Material : public Asset {
public:
    std::string shader = "Lit";
    Color color = Color::White();
    AssetRef<Texture> texture;
    // -1: the shader's own queue (Geometry for Lit and Unlit, Transparent for the others).
    int32_t renderQueue = -1;
    // Draws both sides of each triangle (default: only front faces, clockwise seen from the front).
    bool doubleSided = false;

    Material() = default;
    Material(std::string shaderName, const Color& c) : shader(std::move(shaderName)), color(c) {}

    // False (and kind unchanged) for an unknown shader name.
    static bool ShaderFromName(const std::string& name, ShaderKind& kind);
    ShaderKind Shader() const;
    int RenderQueueValue() const;
    bool IsTransparent() const { return RenderQueueValue() >= RenderQueue::Transparent; }

    void Fields(FieldVisitor& f) override {
        f("shader", shader);
        f("color", color);
        f("texture", texture);
        f("renderQueue", renderQueue);
        f("doubleSided", doubleSided);
    }
    void Validate(ValidationContext& context) override;
};

} // namespace engine

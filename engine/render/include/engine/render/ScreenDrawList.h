#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace engine {

class Texture;

// A vertex of screen-space drawing: position in screen pixels (origin bottom left), texture
// coordinate, colour (sRGB, straight alpha).
struct ScreenVertex {
    Vec2 position;
    Vec2 uv;
    Color color;
};

// Triangles in screen pixels drawn over every camera's picture, in the order they were added,
// alpha blended, without depth: the way screen-space user interface reaches the screen. The
// Renderer draws its list once per frame after the cameras and then empties it, so whoever draws
// adds everything anew each frame (after LateTick, before the render phase, or in a Late-phase
// system). Textures must live until the frame is drawn; none means plain white.
class ScreenDrawList {
public:
    struct Command {
        const Texture* texture;
        uint32_t firstIndex;
        uint32_t indexCount;
    };

    // An axis-aligned rectangle from min to max pixels with uv = (u0, v0, u1, v1).
    void AddQuad(const Vec2& min, const Vec2& max, const Color& color, const Texture* texture = nullptr,
                 const Vec4& uv = Vec4(0, 0, 1, 1));
    // Triangles (three indices each, into vertices).
    void AddTriangles(const std::vector<ScreenVertex>& vertices, const std::vector<uint32_t>& indices,
                      const Texture* texture = nullptr);
    void Clear();
    bool Empty() const { return commands_.empty(); }

    const std::vector<ScreenVertex>& Vertices() const { return vertices_; }
    const std::vector<uint32_t>& Indices() const { return indices_; }
    const std::vector<Command>& Commands() const { return commands_; }

private:
    void Append(const Texture* texture, uint32_t indexCount);
    std::vector<ScreenVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<Command> commands_;
};

} // namespace engine

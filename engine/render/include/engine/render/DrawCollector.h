#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Camera;
class Mesh;
class Texture;

// A vertex of geometry a renderer makes anew each frame (particles, trails): a world position, a
// linear colour and a texture coordinate.
struct ImmediateVertex {
    Vec3 position;
    Vec4 color;
    Vec2 uv;
};

// The renderer's built-in material that draws what a renderer draws when it has no material of
// its own (white each): "Lit", "Sprite" or "Additive".
enum class FallbackMaterial { Lit, Sprite, Additive };

// The texture under frame-made geometry when its material has none.
enum class GeometryTexture { White, SoftDot };

// The buffers frame-made geometry is written into: vertices appended to `vertices`, triangles as
// indices into that same vector (so the first new vertex is vertices.size() at the time of writing).
struct ImmediateGeometry {
    std::vector<ImmediateVertex>& vertices;
    std::vector<uint32_t>& indices;
};

// What a renderer draws for one camera: handed by the Renderer system to
// BaseRenderer::CollectDraws for every renderer that camera sees (its layer drawn, its world
// bounds in view). Everything added belongs to that renderer: its object's transform, its
// materials, its distance from the camera.
class DrawCollector {
public:
    // The camera being drawn (geometry that faces the camera reads it).
    virtual const Camera& ViewingCamera() const = 0;

    // Each submesh i of mesh with the renderer's material i (the last one past the end, fallback
    // without any) at the renderer's object. texture: what draws when the material has no texture
    // (null: white). streams: additional vertex streams of this renderer (see MeshRenderer). A null
    // or invalid mesh draws nothing.
    virtual void AddMesh(const std::shared_ptr<Mesh>& mesh, FallbackMaterial fallback, const Texture* texture = nullptr,
                         const std::shared_ptr<Mesh>& streams = nullptr) = 0;

    // Starts geometry made this frame, in world space, double-sided, with the renderer's first
    // material or the additive one, over texture when the material has none. Write into the
    // returned buffers; the geometry ends with the next call here or when CollectDraws returns.
    // Geometry without triangles draws nothing.
    virtual ImmediateGeometry BeginGeometry(GeometryTexture texture) = 0;

protected:
    ~DrawCollector() = default;
};

} // namespace engine

#pragma once
// The OpenGL side of the renderer. Internal: GL types never leave engine/src.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h> // WebGL 2: emscripten's GL ES 3.0, no loader
#else
#include <epoxy/gl.h>
#endif

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Result.h"
#include "engine/geometry/Mesh.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenDrawList.h"

namespace engine {

class Camera;
class MeshRenderer;
class PlatformBackend;

// Compiles and links a program from GLSL bodies (the version line is prepended: desktop 3.30 core
// or ES 3.00). The error names the shader and the stage and carries the driver's message.
Status LinkProgram(const std::string& name, const std::string& vertex, const std::string& fragment, bool es,
                   GLuint& out);

// Scene-wide lighting of a frame, already in linear space.
struct FrameLighting {
    Vec3 lightDirection{0, -1, 0};
    Vec3 lightColor{0, 0, 0};
    Vec3 ambient{0, 0, 0};
    int fogMode = -1;
    Vec4 fogParams{0, 0, 0, 0};
    Vec3 fogColor{0, 0, 0};
};

// One thing to draw this frame: a submesh of an uploaded mesh (or a range of the frame's
// immediate geometry) with a material and a world matrix.
struct DrawItem {
    uint32_t vao = 0;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    bool immediate = false; // indices index the immediate buffer
    const Material* material = nullptr;
    ShaderKind shader = ShaderKind::Lit;
    int queue = 0;
    bool doubleSided = false;
    GLuint texture = 0;
    Vec4 color{1, 1, 1, 1}; // linear
    Mat4 model{1.0f};
    float distance = 0; // along the camera's forward
    uint64_t sortKey = 0;
};

struct GpuMesh {
    std::weak_ptr<Mesh> owner;
    uint64_t version = 0;
    bool valid = false;
    GLuint vao = 0;
    GLuint buffers[6] = {};                               // position, normal, colour, uv0, uv2, index
    std::vector<std::pair<uint32_t, uint32_t>> submeshes; // first index, count
    uint64_t usedFrame = 0;
};

// A renderer's own vertex array: the shared mesh's buffers with its additional streams bound
// over them.
struct GpuStreams {
    GLuint vao = 0;
    GLuint buffers[3] = {}; // colour, uv0, uv2 overrides
    const GpuMesh* base = nullptr;
    uint64_t baseVersion = 0;
    uint64_t streamsVersion = 0;
    std::weak_ptr<Mesh> streams;
    bool valid = false;
    uint64_t usedFrame = 0;
};

class RenderDevice {
public:
    ~RenderDevice();
    Status Init(PlatformBackend& backend);
    void Release();
    bool Ready() const { return program_[0] != 0; }

    void BeginFrame(int width, int height, uint64_t frame);
    // The mesh's vertex array, uploaded when new or changed; null when the mesh is invalid.
    const GpuMesh* Upload(const std::shared_ptr<Mesh>& mesh);
    // The vertex array of a renderer with additional streams; null when they do not fit.
    GLuint StreamsVao(uint64_t rendererKey, const GpuMesh& base, const Mesh& baseMesh,
                      const std::shared_ptr<Mesh>& streams);
    GLuint TextureOf(const Texture* texture);
    GLuint WhiteTexture() const { return white_; }
    // A soft round dot, for particles whose material has no texture.
    GLuint ParticleTexture() const { return particle_; }

    // Immediate geometry (particles, trails, overlay) of the current camera: world positions.
    std::vector<ImmediateVertex>& ImmediateVertices() { return immVerts_; }
    std::vector<uint32_t>& ImmediateIndices() { return immIdx_; }
    void ClearImmediate() {
        immVerts_.clear();
        immIdx_.clear();
    }

    // Draws one camera's items into the frame target.
    void DrawCamera(const Camera& camera, bool clearColor, bool clearDepth, const Color& background,
                    std::vector<DrawItem>& items, const FrameLighting& lighting, RenderStats& stats);
    // Screen-space triangles over the frame, in order, alpha blended.
    void DrawScreenList(const ScreenDrawList& list, RenderStats& stats);
    // The frame-time overlay, in pixels of the frame target.
    void DrawOverlay(const std::vector<double>& frameTimes, double submissionMs);
    // Copies the frame to the window.
    void Present(int drawableWidth, int drawableHeight);
    FrameImage Capture() const;
    void CollectGarbage();

private:
    Status BuildProgram(int index, const char* defines);
    // Draws the immediate buffer's ranges in screen pixels with the unlit program.
    void DrawScreenRanges(const std::vector<std::pair<GLuint, std::pair<uint32_t, uint32_t>>>& ranges,
                          RenderStats* stats);
    void UploadImmediate();
    GLuint program_[2] = {}; // lit, unlit
    struct Uniforms {
        GLint viewProj, view, color, texture, lightDirection, lightColor, ambient, cameraPosition, fogMode, fogParams,
            fogColor;
    } uniforms_[2] = {};
    GLuint fbo_ = 0, colorTex_ = 0, depthRb_ = 0;
    // GL ES: the program that presents the frame sRGB-encoded (a blit would decode it), and its
    // empty vertex array.
    GLuint presentProgram_ = 0, presentVao_ = 0;
    // Desktop GL's switch for encoding writes into the sRGB target.
    void EncodeSrgb(bool on) const;
    int width_ = 0, height_ = 0;
    GLuint instanceBuffer_ = 0;
    size_t instanceCapacity_ = 0;
    GLuint immVao_ = 0, immVbo_ = 0, immIbo_ = 0;
    std::vector<ImmediateVertex> immVerts_;
    std::vector<uint32_t> immIdx_;
    GLuint white_ = 0;
    GLuint particle_ = 0;
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    std::unordered_map<uint64_t, GpuStreams> streams_;
    struct GpuTexture {
        GLuint id = 0;
        uint64_t version = 0;
        // With the version these tell a texture from a new one made at the same address.
        int width = 0, height = 0;
        const uint8_t* data = nullptr;
        uint64_t usedFrame = 0;
    };
    std::unordered_map<const Texture*, GpuTexture> textures_;
    std::vector<Mat4> instances_;
    uint64_t frame_ = 0;
    bool es_ = false;
};

} // namespace engine

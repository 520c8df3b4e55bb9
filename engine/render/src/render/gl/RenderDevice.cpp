/*
 * Draws frames with OpenGL 3.3 or GL ES 3.0 into an offscreen sRGB target and copies it to the
 * window in Present(). Init() has to succeed first; then BeginFrame() binds the target before
 * cameras and screen lists are drawn. Upload(), StreamsVao() and TextureOf() keep GPU copies
 * stamped with the frame number, from which CollectGarbage() finds those no longer in use.
 * Immediate camera items, screen lists and the overlay share one pair of vertex and index arrays,
 * so the screen draws clear them before and after. The GL context must be current throughout.
 */
#include "render/gl/RenderDevice.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "engine/core/Check.h"
#include "engine/core/DriverAllocations.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/PlatformBackend.h"
#include "engine/render/Camera.h"
#include "render/gl/Shaders.h"

namespace engine {
namespace {

// The buffer has at least one byte even when the driver reports no log. GL counts the terminating
// zero in the length, so trailing zeros and newlines are trimmed.
std::string ShaderLog(GLuint shader) {
    GLint len = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &len);
    std::string s(static_cast<size_t>(std::max(len, 1)), '\0');
    glGetShaderInfoLog(shader, len, nullptr, s.data());
    while (!s.empty() && (s.back() == '\0' || s.back() == '\n')) s.pop_back();
    return s;
}

// Returns 0 with the log in error when compiling fails, having deleted the shader. On success the
// caller owns the shader and error is left as it was.
GLuint Compile(GLenum type, const std::string& source, std::string& error) {
    GLuint s = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = ShaderLog(s);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Replaces the buffer's whole contents and leaves it bound. For GL_ELEMENT_ARRAY_BUFFER that
// binding would land in whichever vertex array is bound at the time.
template <class T> void BufferData(GLuint buffer, GLenum target, const std::vector<T>& data) {
    glBindBuffer(target, buffer);
    glBufferData(target, static_cast<GLsizeiptr>(data.size() * sizeof(T)), data.empty() ? nullptr : data.data(),
                 GL_STATIC_DRAW);
}

// Records a tightly packed float stream in the bound vertex array, which therefore has to be bound
// first. The array remembers the buffer, so later refills of it need no new call.
void Attribute(GLuint buffer, GLuint location, int components) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, 0, nullptr);
}

std::vector<Vec4> ColorsAsVec4(const std::vector<Color>& c) {
    std::vector<Vec4> out(c.size());
    for (size_t i = 0; i < c.size(); ++i) out[i] = c[i].ToVec4();
    return out;
}

// The instance matrix attributes of a vertex array, pointing at the frame's instance buffer.
void PointInstances(GLuint instanceBuffer, size_t firstInstance) {
    // A matrix attribute takes four locations, one per column, and the divisor of 1 steps it once
    // per instance. The first instance is chosen by byte offset, since GL 3.3 and ES 3.0 have no
    // base instance draw: for instance 3, column 2 starts at 3 * 64 + 2 * 16 = 224.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    for (GLuint i = 0; i < 4; ++i) {
        const GLuint loc = shaders::Model0 + i;
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                              reinterpret_cast<const void*>(firstInstance * sizeof(Mat4) + i * sizeof(Vec4)));
        glVertexAttribDivisor(loc, 1);
    }
}

} // namespace

// Deletes no GL objects; Release() does that and has to be called while the context still exists.
RenderDevice::~RenderDevice() = default;

// Encoding is on while the frame is drawn, so shaders and clears work with linear values, and off
// for the raw copy in Present().
void RenderDevice::EncodeSrgb(bool on) const {
    // GL ES always encodes into an sRGB target and has no switch (nor its name, in WebGL's headers).
#ifdef GL_FRAMEBUFFER_SRGB
    if (es_) return;
    if (on) glEnable(GL_FRAMEBUFFER_SRGB);
    else glDisable(GL_FRAMEBUFFER_SRGB);
#else
    (void)on;
#endif
}

// Writes out only on success; each failure path deletes the objects made so far. GLSL wants the
// version line first, so the header goes ahead of the source and any defines in it.
Status LinkProgram(const std::string& name, const std::string& vertex, const std::string& fragment, bool es,
                   GLuint& out) {
    const std::string header =
        es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
    std::string error;
    GLuint vs = Compile(GL_VERTEX_SHADER, header + vertex, error);
    if (!vs) return Error{"shader " + name + ": vertex stage: " + error};
    GLuint fs = Compile(GL_FRAGMENT_SHADER, header + fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return Error{"shader " + name + ": fragment stage: " + error};
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // An attached shader is only marked for deletion, so it lives until the program goes and needs
    // no further bookkeeping.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::string log(static_cast<size_t>(std::max(len, 1)), '\0');
        glGetProgramInfoLog(p, len, nullptr, log.data());
        glDeleteProgram(p);
        // Passing c_str() ends the message at the log's terminator instead of copying the padding
        // zeros.
        return Error{"shader " + name + ": link: " + log.c_str()};
    }
    out = p;
    return {};
}

// Index 0 is the lit program and 1 the unlit one; DrawCamera() and DrawScreenRanges() pick
// programs by these numbers. Both come from the same sources and differ by the defines put in
// front.
Status RenderDevice::BuildProgram(int index, const char* defines) {
    GLuint p = 0;
    if (Status s = LinkProgram(index == 0 ? "Lit" : "Unlit", std::string(defines) + shaders::kVertex,
                               std::string(defines) + shaders::kFragment, es_, p);
        !s)
        return s;
    program_[index] = p;
    Uniforms& u = uniforms_[index];
    // A uniform that the variant does not use gets location -1, which glUniform calls ignore, so
    // both programs can be fed by the same code.
    u.viewProj = glGetUniformLocation(p, "uViewProj");
    u.view = glGetUniformLocation(p, "uView");
    u.color = glGetUniformLocation(p, "uColor");
    u.texture = glGetUniformLocation(p, "uTexture");
    u.lightDirection = glGetUniformLocation(p, "uLightDirection");
    u.lightColor = glGetUniformLocation(p, "uLightColor");
    u.ambient = glGetUniformLocation(p, "uAmbient");
    u.cameraPosition = glGetUniformLocation(p, "uCameraPosition");
    u.fogMode = glGetUniformLocation(p, "uFogMode");
    u.fogParams = glGetUniformLocation(p, "uFogParams");
    u.fogColor = glGetUniformLocation(p, "uFogColor");
    // Uniform values belong to the program in use, so the texture unit is set once here and holds
    // for later draws.
    glUseProgram(p);
    glUniform1i(u.texture, 0);
    return {};
}

// Stops at the first failure and returns its message. What follows the programs is shared by later
// draws: the streaming buffers, the values for absent vertex streams, two built-in textures and
// the winding rule.
Status RenderDevice::Init(PlatformBackend& backend) {
    DriverAllocations driver; // shader compilers keep their caches
    if (!backend.HasGraphics()) return Error{"the platform backend has no graphics context"};
#ifdef __EMSCRIPTEN__
    es_ = true; // WebGL 2 is GL ES 3.0; the context would not have opened otherwise
#else
    es_ = !epoxy_is_desktop_gl();
    // The version comes as major times ten plus minor, so 3.3 is 33 and ES 3.0 is 30.
    if (epoxy_gl_version() < (es_ ? 30 : 33))
        return Error{std::string("OpenGL ") + (es_ ? "ES 3.0" : "3.3") + " is needed; the driver offers " +
                     reinterpret_cast<const char*>(glGetString(GL_VERSION))};
#endif
    if (Status s = BuildProgram(0, "#define LIT 1\n"); !s) return s;
    if (Status s = BuildProgram(1, ""); !s) return s;
    // Only GL ES presents by drawing; desktop GL blits and needs neither this program nor its
    // vertex array.
    if (es_) {
        if (Status s = LinkProgram("Present", shaders::kPresentVertex, shaders::kPresentFragment, es_, presentProgram_);
            !s)
            return s;
        glUseProgram(presentProgram_);
        glUniform1i(glGetUniformLocation(presentProgram_, "uFrame"), 0);
        glGenVertexArrays(1, &presentVao_);
    }

    glGenBuffers(1, &instanceBuffer_);
    glGenVertexArrays(1, &immVao_);
    glGenBuffers(1, &immVbo_);
    glGenBuffers(1, &immIbo_);
    // The layout of ImmediateVertex is recorded once in this vertex array; UploadImmediate() later
    // changes only the contents of the buffers. The instance matrix is added at each draw by
    // PointInstances().
    glBindVertexArray(immVao_);
    glBindBuffer(GL_ARRAY_BUFFER, immVbo_);
    const GLsizei stride = sizeof(ImmediateVertex);
    glEnableVertexAttribArray(shaders::Position);
    glVertexAttribPointer(shaders::Position, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(ImmediateVertex, position)));
    glEnableVertexAttribArray(shaders::Color);
    glVertexAttribPointer(shaders::Color, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(ImmediateVertex, color)));
    glEnableVertexAttribArray(shaders::Uv0);
    glVertexAttribPointer(shaders::Uv0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(ImmediateVertex, uv)));
    // The index buffer binding is part of the vertex array, so it has to be made before the array
    // is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, immIbo_);
    glBindVertexArray(0);

    // Values of streams a mesh does not have: white vertex colour, zero uvs (no specular).
    glVertexAttrib3f(shaders::Normal, 0, 0, -1);
    // These values are context state, not part of a vertex array. They are read wherever an
    // attribute array is disabled, as Upload() does for a missing stream.
    glVertexAttrib4f(shaders::Color, 1, 1, 1, 1);
    glVertexAttrib4f(shaders::Uv0, 0, 0, 0, 0);
    glVertexAttrib4f(shaders::Uv2, 0, 0, 0, 0);

    // One white texel, which TextureOf() returns for a texture it cannot use and the overlay uses
    // for plain rectangles.
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    const uint8_t px[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    // The default minification filter expects mipmaps; without them the texture would count as
    // incomplete, so a filter that needs none is set.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // A soft round dot: white everywhere, with alpha falling smoothly from the centre to zero at
    // the rim.
    constexpr int kDot = 32;
    std::vector<uint8_t> dot(kDot * kDot * 4, 255);
    for (int y = 0; y < kDot; ++y)
        for (int x = 0; x < kDot; ++x) {
            // Samples texel centres, mapped to -1..1: column 0 lies at -0.96875 and column 31 at
            // 0.96875, so the dot is symmetric.
            const float dx = (static_cast<float>(x) + 0.5f) / kDot * 2 - 1,
                        dy = (static_cast<float>(y) + 0.5f) / kDot * 2 - 1;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Corners lie further than 1 from the centre and clamp to zero. Halfway out a is 0.5,
            // the smooth curve also gives 0.5, and the stored alpha is 128.
            const float a = std::clamp(1.0f - r, 0.0f, 1.0f);
            dot[static_cast<size_t>((y * kDot + x) * 4 + 3)] =
                static_cast<uint8_t>(std::lround(a * a * (3 - 2 * a) * 255));
        }
    glGenTextures(1, &particle_);
    glBindTexture(GL_TEXTURE_2D, particle_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, kDot, kDot, 0, GL_RGBA, GL_UNSIGNED_BYTE, dot.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Clockwise triangles are the front, which is the winding that sprites are built with; culling
    // in DrawCamera() depends on it.
    glFrontFace(GL_CW);
    return {};
}

// Frees the GL objects and returns at once if neither program exists, which covers a device never
// set up and a second call. The context must still be current.
void RenderDevice::Release() {
    if (!program_[0] && !program_[1]) return;
    for (GLuint& p : program_)
        if (p) glDeleteProgram(p), p = 0;
    if (presentProgram_) glDeleteProgram(presentProgram_), presentProgram_ = 0;
    if (presentVao_) glDeleteVertexArrays(1, &presentVao_), presentVao_ = 0;
    for (auto& [k, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(6, m.buffers);
    }
    meshes_.clear();
    for (auto& [k, s] : streams_) {
        glDeleteVertexArrays(1, &s.vao);
        glDeleteBuffers(3, s.buffers);
    }
    streams_.clear();
    for (auto& [k, t] : textures_) glDeleteTextures(1, &t.id);
    textures_.clear();
    glDeleteTextures(1, &white_);
    glDeleteTextures(1, &particle_);
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteVertexArrays(1, &immVao_);
    glDeleteBuffers(1, &immVbo_);
    glDeleteBuffers(1, &immIbo_);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (colorTex_) glDeleteTextures(1, &colorTex_);
    if (depthRb_) glDeleteRenderbuffers(1, &depthRb_);
    // With the names and the size back at zero, a later BeginFrame() would build a new target
    // rather than reuse deleted names.
    fbo_ = colorTex_ = depthRb_ = 0;
    width_ = height_ = 0;
}

// Makes the target match the window and binds it. The frame number becomes the stamp for the
// caches, so this comes before uploads. With an unchanged size the old picture stays until a
// camera clears it.
void RenderDevice::BeginFrame(int width, int height, uint64_t frame) {
    frame_ = frame;
    // A window of zero size still gets a 1 by 1 target, since GL cannot complete a framebuffer
    // without area.
    width = std::max(1, width);
    height = std::max(1, height);
    if (width != width_ || height != height_ || !fbo_) {
        if (fbo_) glDeleteFramebuffers(1, &fbo_);
        if (colorTex_) glDeleteTextures(1, &colorTex_);
        if (depthRb_) glDeleteRenderbuffers(1, &depthRb_);
        glGenTextures(1, &colorTex_);
        glBindTexture(GL_TEXTURE_2D, colorTex_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Depth is only tested and never sampled here, so a renderbuffer is enough.
        glGenRenderbuffers(1, &depthRb_);
        glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glGenFramebuffers(1, &fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTex_, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
        width_ = width;
        height_ = height;
        // A fresh target starts black. Its colour is sRGB-encoded from its first clear on: Mesa
        // takes the encoding state when the new framebuffer is first used, so enabling it only
        // after this clear left the first frame's clears unencoded (a paler sky).
        EncodeSrgb(true);
        // DrawCamera() leaves the scissor on, and glClear obeys it; without this only the last
        // camera's rectangle would be cleared.
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, width_, height_);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Needed when the target was kept, because another framebuffer may be bound by now.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    EncodeSrgb(true);
}

// Returns the GPU copy of a mesh, or null for a null or rejected mesh. StreamsVao() stores the
// address of such an entry, so the container has to keep entries in place while it grows.
const GpuMesh* RenderDevice::Upload(const std::shared_ptr<Mesh>& meshPtr) {
    if (!meshPtr) return nullptr;
    const Mesh& mesh = *meshPtr;
    GpuMesh& g = meshes_[&mesh];
    g.usedFrame = frame_;
    // The key is an address, which a new mesh may reuse after the old one is gone. The weak owner
    // tells them apart even if their versions are equal.
    const bool stale = g.owner.expired() || g.owner.lock() != meshPtr;
    if (!stale && g.version == mesh.Version()) return g.valid ? &g : nullptr;
    g.owner = meshPtr;
    // The version is recorded and valid cleared before the check, so a rejected mesh returns null
    // cheaply until its version changes.
    g.version = mesh.Version();
    g.valid = false;
    // Checked once for each version of the mesh: the stale test above returns until it changes.
    const Status meshCheck = mesh.Check();
    BW_CHECK_OR(meshCheck.Ok(), nullptr, "renderer", meshCheck.ErrorMessage() + "; not drawn. Draw a whole mesh");
    // The GL names are made for the first accepted version and refilled for later ones, so the
    // vertex array name stays the same.
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(6, g.buffers);
    }
    glBindVertexArray(g.vao);
    BufferData(g.buffers[0], GL_ARRAY_BUFFER, mesh.positions);
    Attribute(g.buffers[0], shaders::Position, 3);
    // A new version can lack a stream the last one had. Its attribute is then switched off, or the
    // draw would read old data, and the value set in Init() takes its place.
    if (!mesh.normals.empty()) {
        BufferData(g.buffers[1], GL_ARRAY_BUFFER, mesh.normals);
        Attribute(g.buffers[1], shaders::Normal, 3);
    } else glDisableVertexAttribArray(shaders::Normal);
    if (!mesh.colors.empty()) {
        BufferData(g.buffers[2], GL_ARRAY_BUFFER, ColorsAsVec4(mesh.colors));
        Attribute(g.buffers[2], shaders::Color, 4);
    } else glDisableVertexAttribArray(shaders::Color);
    if (!mesh.uv[0].empty()) {
        BufferData(g.buffers[3], GL_ARRAY_BUFFER, mesh.uv[0]);
        Attribute(g.buffers[3], shaders::Uv0, 4);
    } else glDisableVertexAttribArray(shaders::Uv0);
    if (!mesh.uv[2].empty()) {
        BufferData(g.buffers[4], GL_ARRAY_BUFFER, mesh.uv[2]);
        Attribute(g.buffers[4], shaders::Uv2, 4);
    } else glDisableVertexAttribArray(shaders::Uv2);
    std::vector<uint32_t> indices;
    g.submeshes.clear();
    // The submeshes share one index buffer, and each keeps its start and count: 6 and 3 indices
    // become (0, 6) and (6, 3).
    for (const SubMesh& sm : mesh.submeshes) {
        g.submeshes.emplace_back(static_cast<uint32_t>(indices.size()), static_cast<uint32_t>(sm.indices.size()));
        indices.insert(indices.end(), sm.indices.begin(), sm.indices.end());
    }
    // Has to happen while g.vao is bound, because the vertex array remembers its index buffer.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.buffers[5]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.empty() ? nullptr : indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    g.valid = true;
    return &g;
}

// Builds a second vertex array for a mesh with replaced colours or uvs. It points at the base
// mesh's own buffers for the rest, so only the replaced streams take extra memory.
GLuint RenderDevice::StreamsVao(uint64_t key, const GpuMesh& base, const Mesh& baseMesh,
                                const std::shared_ptr<Mesh>& streamsPtr) {
    GpuStreams& s = streams_[key];
    s.usedFrame = frame_;
    const Mesh& streams = *streamsPtr;
    const bool stale = s.streams.expired() || s.streams.lock() != streamsPtr;
    // Compares both sides: a new version of the base may have gained or lost streams, which
    // changes what this array has to point at.
    if (!stale && s.base == &base && s.baseVersion == base.version && s.streamsVersion == streams.Version())
        return s.valid ? s.vao : 0;
    s.streams = streamsPtr;
    s.base = &base;
    s.baseVersion = base.version;
    s.streamsVersion = streams.Version();
    s.valid = false;
    const size_t n = baseMesh.VertexCount();
    // A stream must be empty or hold one entry per vertex, as a shorter one would let the GPU read
    // past its end. A stream of another size is reported and the base mesh's is used. This runs
    // only on a rebuild, so the report does not repeat each frame.
    auto fits = [&](const char* label, size_t size) {
        return BW_VERIFY(size == 0 || size == n, "renderer",
                         "additional vertex streams '" + streams.Name() + "': " + label + " has " +
                             std::to_string(size) + " entries for the " + std::to_string(n) + " vertices of mesh '" +
                             baseMesh.Name() + "'; ignored. Give a stream an entry for every vertex");
    };
    const bool colorsOk = fits("colors", streams.colors.size());
    const bool uv0Ok = fits("uv0", streams.uv[0].size());
    const bool uv2Ok = fits("uv2", streams.uv[2].size());
    if (!s.vao) {
        glGenVertexArrays(1, &s.vao);
        glGenBuffers(3, s.buffers);
    }
    glBindVertexArray(s.vao);
    // Positions and normals come from the base mesh, whatever the extra mesh holds.
    Attribute(base.buffers[0], shaders::Position, 3);
    if (!baseMesh.normals.empty()) Attribute(base.buffers[1], shaders::Normal, 3);
    else glDisableVertexAttribArray(shaders::Normal);
    // The same order holds for the three replaceable streams: the replacement if it fits, then the
    // base mesh's stream, then the constant value from Init().
    if (colorsOk && !streams.colors.empty()) {
        BufferData(s.buffers[0], GL_ARRAY_BUFFER, ColorsAsVec4(streams.colors));
        Attribute(s.buffers[0], shaders::Color, 4);
    } else if (!baseMesh.colors.empty()) Attribute(base.buffers[2], shaders::Color, 4);
    else glDisableVertexAttribArray(shaders::Color);
    if (uv0Ok && !streams.uv[0].empty()) {
        BufferData(s.buffers[1], GL_ARRAY_BUFFER, streams.uv[0]);
        Attribute(s.buffers[1], shaders::Uv0, 4);
    } else if (!baseMesh.uv[0].empty()) Attribute(base.buffers[3], shaders::Uv0, 4);
    else glDisableVertexAttribArray(shaders::Uv0);
    if (uv2Ok && !streams.uv[2].empty()) {
        BufferData(s.buffers[2], GL_ARRAY_BUFFER, streams.uv[2]);
        Attribute(s.buffers[2], shaders::Uv2, 4);
    } else if (!baseMesh.uv[2].empty()) Attribute(base.buffers[4], shaders::Uv2, 4);
    else glDisableVertexAttribArray(shaders::Uv2);
    // Sharing the base's index buffer means its submesh ranges hold for this array too.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, base.buffers[5]);
    glBindVertexArray(0);
    s.valid = true;
    return s.vao;
}

// Returns the texture's GL name, uploading it when new or changed. An upload leaves it bound on
// the active unit, so callers bind what they need afterwards.
GLuint RenderDevice::TextureOf(const Texture* t) {
    // Four bytes per pixel are needed, so 2 by 2 takes 16; with fewer the upload would read past
    // the end. The sizes are widened before multiplying to keep the product from overflowing int.
    if (!t || t->width <= 0 || t->height <= 0 ||
        t->pixels.size() < static_cast<size_t>(t->width) * static_cast<size_t>(t->height) * 4)
        return white_;
    GpuTexture& g = textures_[t];
    g.usedFrame = frame_;
    // The key is a bare address with no owner to ask, so size and pixel address are compared along
    // with the version, which helps notice another texture at the same address.
    if (g.id && g.version == t->Version() && g.width == t->width && g.height == t->height && g.data == t->pixels.data())
        return g.id;
    if (!g.id) glGenTextures(1, &g.id);
    g.version = t->Version();
    g.width = t->width;
    g.height = t->height;
    g.data = t->pixels.data();
    glBindTexture(GL_TEXTURE_2D, g.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // An sRGB texture is decoded to linear when sampled; other data is read as stored.
    glTexImage2D(GL_TEXTURE_2D, 0, t->srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, t->width, t->height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, t->pixels.data());
    const bool point = t->filter == TextureFilter::Point;
    glGenerateMipmap(GL_TEXTURE_2D);
    // A point-filtered texture samples only the full-size level, so its mipmaps go unread.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    const GLint wrap = t->wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return g.id;
}

void RenderDevice::UploadImmediate() {
    // Gives both buffers new contents from immVerts_ and immIdx_. Earlier draws keep the storage
    // they were issued with, so refilling within a frame does not disturb them.
    glBindBuffer(GL_ARRAY_BUFFER, immVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(immVerts_.size() * sizeof(ImmediateVertex)),
                 immVerts_.empty() ? nullptr : immVerts_.data(), GL_STREAM_DRAW);
    // Bound before the index buffer, or that binding would change whichever vertex array was in
    // use.
    glBindVertexArray(immVao_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, immIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(immIdx_.size() * sizeof(uint32_t)),
                 immIdx_.empty() ? nullptr : immIdx_.data(), GL_STREAM_DRAW);
    glBindVertexArray(0);
}

// Clears the camera's rectangle, then sorts, batches and draws its items. The caller's list is
// reordered in place. Immediate items refer to index ranges in immIdx_, which must be filled
// before this call.
void RenderDevice::DrawCamera(const Camera& camera, bool clearColor, bool clearDepth, const Color& background,
                              std::vector<DrawItem>& items, const FrameLighting& lighting, RenderStats& stats) {
    const Vec4 r = camera.PixelRect();
    const int x = static_cast<int>(std::lround(r.x)), y = static_cast<int>(std::lround(r.y));
    const int w = static_cast<int>(std::lround(r.z)), h = static_cast<int>(std::lround(r.w));
    if (w <= 0 || h <= 0) return;
    glViewport(x, y, w, h);
    // The viewport does not limit glClear; the scissor does, so one camera's clear cannot wipe
    // another's part of the picture.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    GLbitfield clear = 0;
    if (clearColor) {
        // The target encodes to sRGB on write, so the colour has to be linear here or it would
        // come out too pale.
        const Color lin = ToLinear(background);
        glClearColor(lin.r, lin.g, lin.b, lin.a);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (clearDepth) clear |= GL_DEPTH_BUFFER_BIT;
    if (clear) {
        // A depth clear has no effect while depth writes are off.
        glDepthMask(GL_TRUE);
        glClear(clear);
    }
    if (items.empty()) return;

    // Sort: opaque by queue, shader, material, texture and mesh (so equal ones batch);
    // transparent by queue, then back to front.
    std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        // Blended items must go from far to near: distance 9 is drawn before 4. Equal distances
        // fall through to the sort key.
        if (a.queue >= RenderQueue::Transparent) {
            if (a.distance != b.distance) return a.distance > b.distance;
        }
        return a.sortKey < b.sortKey;
    });

    // Instance matrices for every run of equal draws, uploaded at once.
    instances_.clear();
    // A run of equal draws: item is the first of them and supplies the state for the whole run,
    // while firstInstance and count select its matrices.
    struct Batch {
        size_t item;
        size_t firstInstance;
        size_t count;
    };
    std::vector<Batch> batches;
    batches.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const DrawItem& it = items[i];
        // Compares only with the latest batch, so just neighbours merge and the sorted order
        // holds. Draws A A B A become three batches with counts 2, 1 and 1. Immediate items stay
        // single.
        if (!batches.empty()) {
            const DrawItem& prev = items[batches.back().item];
            if (!it.immediate && !prev.immediate && prev.vao == it.vao && prev.firstIndex == it.firstIndex &&
                prev.indexCount == it.indexCount && prev.material == it.material && prev.texture == it.texture &&
                prev.color == it.color && prev.shader == it.shader && prev.doubleSided == it.doubleSided) {
                instances_.push_back(it.model);
                ++batches.back().count;
                continue;
            }
        }
        // The size is read before the matrix is pushed, so it is the index of this item's own
        // matrix.
        batches.push_back({i, instances_.size(), 1});
        instances_.push_back(it.model);
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const size_t bytes = instances_.size() * sizeof(Mat4);
    if (bytes > instanceCapacity_) {
        // Grows to at least double, so a slowly rising count does not reallocate each time: with
        // 640 bytes and a need of 704 it becomes 1280.
        instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    } else {
        // Asking for new storage of the same size lets the driver leave the old one to draws still
        // in flight instead of waiting for them.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW); // orphan
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());
    if (!immIdx_.empty()) UploadImmediate();

    const Mat4 view = camera.WorldToCameraMatrix();
    const Mat4 viewProj = camera.ProjectionMatrix() * view;
    const Vec3 camPos = camera.Owner().Position();
    // Uniforms are stored per program, so this runs whenever the loop switches programs and not
    // once per camera.
    auto setFrameUniforms = [&](int p, bool additive) {
        const Uniforms& u = uniforms_[p];
        glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniformMatrix4fv(u.view, 1, GL_FALSE, glm::value_ptr(view));
        glUniform3fv(u.lightDirection, 1, glm::value_ptr(lighting.lightDirection));
        glUniform3fv(u.lightColor, 1, glm::value_ptr(lighting.lightColor));
        glUniform3fv(u.ambient, 1, glm::value_ptr(lighting.ambient));
        glUniform3fv(u.cameraPosition, 1, glm::value_ptr(camPos));
        glUniform1i(u.fogMode, lighting.fogMode);
        glUniform4fv(u.fogParams, 1, glm::value_ptr(lighting.fogParams));
        // Additive draws fade to black in fog. Black adds nothing to the picture, while the fog
        // colour would be added on top of the fog already there.
        const Vec3 fogColor = additive ? Vec3(0) : lighting.fogColor;
        glUniform3fv(u.fogColor, 1, glm::value_ptr(fogColor));
    };

    glEnable(GL_DEPTH_TEST);
    // Lets a surface drawn again at exactly the same depth pass the test.
    glDepthFunc(GL_LEQUAL);
    // The trackers start at values no batch has, so the first batch sets its state in full and
    // nothing is assumed about what ran before.
    int currentProgram = -1;
    bool currentAdditive = false;
    int blendState = -1; // 0 opaque, 1 alpha, 2 additive
    int cullState = -1;
    GLuint currentTexture = ~0u;
    GLuint currentVao = ~0u;
    glActiveTexture(GL_TEXTURE0);
    for (const Batch& b : batches) {
        const DrawItem& it = items[b.item];
        // Only the Lit kind uses program 0; the other kinds share program 1 and differ in blending
        // and fog colour.
        const int p = it.shader == ShaderKind::Lit ? 0 : 1;
        const bool additive = it.shader == ShaderKind::Additive;
        if (p != currentProgram) {
            glUseProgram(program_[p]);
            currentProgram = p;
            setFrameUniforms(p, additive);
            currentAdditive = additive;
        } else if (additive != currentAdditive) {
            const Vec3 fogColor = additive ? Vec3(0) : lighting.fogColor;
            // Additive and other unlit draws share a program, so the fog colour has to follow when
            // the program stays the same.
            glUniform3fv(uniforms_[p].fogColor, 1, glm::value_ptr(fogColor));
            currentAdditive = additive;
        }
        // A draw is opaque only if its queue lies below Transparent and its shader is none of the
        // blending kinds. A Lit item in the transparent queue thus gets alpha blending, and an
        // additive one adds in whichever queue it is.
        const int blend = it.queue < RenderQueue::Transparent && it.shader != ShaderKind::Additive &&
                                  it.shader != ShaderKind::UnlitTransparent && it.shader != ShaderKind::Sprite
                              ? 0
                              : (additive ? 2 : 1);
        if (blend != blendState) {
            if (blend == 0) {
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
            } else {
                glEnable(GL_BLEND);
                // Alpha blending also builds up the target's alpha: 0.5 over 0.5 gives 0.75.
                // Additive blending leaves that alpha as it was.
                if (blend == 1)
                    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
                // Blended draws are still hidden by nearer opaque ones, but do not write depth, so
                // they cannot cut out blended draws that follow.
                glDepthMask(GL_FALSE);
            }
            blendState = blend;
        }
        const int cull = it.doubleSided ? 0 : 1;
        if (cull != cullState) {
            if (cull) glEnable(GL_CULL_FACE);
            else glDisable(GL_CULL_FACE);
            cullState = cull;
        }
        if (it.texture != currentTexture) {
            glBindTexture(GL_TEXTURE_2D, it.texture);
            currentTexture = it.texture;
        }
        // One colour serves the whole batch, which is why batching requires equal colours.
        glUniform4fv(uniforms_[p].color, 1, glm::value_ptr(it.color));
        const GLuint vao = it.immediate ? immVao_ : it.vao;
        if (vao != currentVao) {
            glBindVertexArray(vao);
            currentVao = vao;
        }
        // Has to follow the vertex array binding, as it writes into the bound array. It is
        // repeated even for an unchanged array, since each batch starts at another matrix.
        PointInstances(instanceBuffer_, b.firstInstance);
        // GL takes the start of the index range in bytes: index 6 is offset 24.
        const void* offset = reinterpret_cast<const void*>(static_cast<uintptr_t>(it.firstIndex) * sizeof(uint32_t));
        const auto t0 = std::chrono::steady_clock::now();
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(it.indexCount), GL_UNSIGNED_INT, offset,
                                static_cast<GLsizei>(b.count));
        // This is the time the CPU spends inside the call; the GPU may do the work later.
        stats.drawCallMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        ++stats.drawCalls;
        if (b.count > 1) ++stats.instancedDraws;
        // 36 indices drawn for 10 instances count as 120 triangles.
        stats.triangles += static_cast<int>(it.indexCount / 3 * b.count);
    }
    glBindVertexArray(0);
    // Depth writes go back on and blending off for whatever draws next. The scissor stays on;
    // BeginFrame() for a new target, the screen draws and Present() switch it off themselves.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

namespace {
// Digits 0-9 and '.', 'm', 's' as 3x5 bitmaps, rows top to bottom, 3 bits each.
const uint16_t kGlyphs[13] = {
    0b111101101101111, 0b010110010010111, 0b111001111100111, 0b111001111001111, 0b101101111001001,
    0b111100111001111, 0b111100111101111, 0b111001001001001, 0b111101111101111, 0b111101111001111,
    0b000000000000010, 0b000000111111101, 0b000011010001110,
};
} // namespace

// Draws a frame time graph and two numbers in the top left corner. It works in pixels with y
// pointing up, and takes the last entry of frameTimes as the newest.
void RenderDevice::DrawOverlay(const std::vector<double>& frameTimes, double submissionMs) {
    ClearImmediate();
    // Each rectangle adds its own four vertices and six indices, all in one range, so the overlay
    // needs a single draw.
    auto rect = [&](float x0, float y0, float x1, float y1, Vec4 c) {
        const uint32_t base = static_cast<uint32_t>(immVerts_.size());
        immVerts_.push_back({{x0, y0, 0}, c, {0, 0}});
        immVerts_.push_back({{x0, y1, 0}, c, {0, 0}});
        immVerts_.push_back({{x1, y1, 0}, c, {0, 0}});
        immVerts_.push_back({{x1, y0, 0}, c, {0, 0}});
        immIdx_.insert(immIdx_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    // Follows the picture's height and never goes below 1: a height of 1280 gives 2.
    const float scale = std::max(1.0f, static_cast<float>(height_) / 640.0f);
    const float graphW = 120 * scale, graphH = 40 * scale, x0 = 8 * scale,
                y0 = static_cast<float>(height_) - 8 * scale - graphH;
    // The dark backing reaches further down than up, to leave room for the text below the graph.
    rect(x0 - 4 * scale, y0 - 16 * scale, x0 + graphW + 4 * scale, y0 + graphH + 4 * scale, {0, 0, 0, 0.6f});
    // Bars: one per frame, 33 ms full height; the line marks 16.7 ms.
    const size_t n = std::min<size_t>(frameTimes.size(), 120);
    for (size_t i = 0; i < n; ++i) {
        // Picks the newest 120 times, oldest at the left: of 200 entries the first bar shows entry
        // 80 and the last entry 199.
        const double ms = frameTimes[frameTimes.size() - n + i];
        // Longer frames are cut off at full height, so a single slow one stays inside the graph.
        const float hgt = static_cast<float>(std::min(ms / 33.3, 1.0)) * graphH;
        const Vec4 c = ms > 17.5 ? Vec4(1, 0.2f, 0.1f, 1) : Vec4(0.2f, 1, 0.3f, 1);
        rect(x0 + static_cast<float>(i) * graphW / 120, y0, x0 + static_cast<float>(i + 1) * graphW / 120, y0 + hgt, c);
    }
    // Half of 33.3 ms is 16.65 ms, so the middle of the graph is the mark.
    rect(x0, y0 + graphH * 0.5f, x0 + graphW, y0 + graphH * 0.5f + scale, {1, 1, 1, 0.5f});
    // "12.3ms 0.8ms": the last frame time and the renderer's submission time.
    auto text = [&](std::string s, float tx, float ty) {
        const float px = 2 * scale;
        for (char ch : s) {
            // Characters without a glyph, such as the space, get -1: they draw nothing but still
            // move the position on.
            int g = ch >= '0' && ch <= '9' ? ch - '0' : ch == '.' ? 10 : ch == 'm' ? 11 : ch == 's' ? 12 : -1;
            if (g >= 0)
                for (int row = 0; row < 5; ++row)
                    for (int col = 0; col < 3; ++col)
                        if (kGlyphs[g] >> (14 - (row * 3 + col)) & 1)
                            rect(tx + static_cast<float>(col) * px, ty + static_cast<float>(4 - row) * px,
                                 tx + static_cast<float>(col + 1) * px, ty + static_cast<float>(5 - row) * px,
                                 {1, 1, 1, 1});
            // Three columns and one empty one between characters.
            tx += 4 * px;
        }
    };
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1fms %.2fms", frameTimes.empty() ? 0.0 : frameTimes.back(), submissionMs);
    text(buf, x0, y0 - 13 * scale);

    // Passing no statistics keeps the overlay out of the counted draw calls.
    DrawScreenRanges({{white_, {0u, static_cast<uint32_t>(immIdx_.size())}}}, nullptr);
    ClearImmediate();
}

// Draws a list of textured triangles over the frame in the order of its commands, so later ones
// cover earlier ones. The positions are pixels from the bottom left corner.
void RenderDevice::DrawScreenList(const ScreenDrawList& list, RenderStats& stats) {
    if (list.Empty()) return;
    ClearImmediate();
    immVerts_.reserve(list.Vertices().size());
    // Colours become linear here, since the target encodes them again on write.
    for (const ScreenVertex& v : list.Vertices())
        immVerts_.push_back({{v.position, 0.0f}, ToLinear(v.color).ToVec4(), v.uv});
    immIdx_ = list.Indices();
    std::vector<std::pair<GLuint, std::pair<uint32_t, uint32_t>>> ranges;
    // Textures are resolved before drawing starts, because TextureOf() may upload and change the
    // texture binding.
    for (const auto& c : list.Commands()) ranges.push_back({TextureOf(c.texture), {c.firstIndex, c.indexCount}});
    DrawScreenRanges(ranges, &stats);
    // DrawCamera() uploads the immediate arrays whenever they hold indices, so nothing may be left
    // behind for it.
    ClearImmediate();
}

// Draws ranges of the current immediate indices, one call per range. It sets the viewport, depth,
// culling and blending itself, so it does not depend on what a camera left behind.
void RenderDevice::DrawScreenRanges(const std::vector<std::pair<GLuint, std::pair<uint32_t, uint32_t>>>& ranges,
                                    RenderStats* stats) {
    // The programs take their model matrix from the instance attributes, so even flat screen
    // geometry needs one instance, with the identity.
    instances_.assign(1, Mat4(1.0f));
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // instanceCapacity_ has to match the buffer's real size, because DrawCamera() compares against
    // it before writing. At least 64 matrices, 4096 bytes, are kept.
    instanceCapacity_ = std::max(instanceCapacity_, sizeof(Mat4) * 64);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(Mat4), instances_.data());
    UploadImmediate();
    glViewport(0, 0, width_, height_);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_[1]);
    const Uniforms& u = uniforms_[1];
    // One unit is one pixel, with the origin at the bottom left.
    const Mat4 proj = glm::ortho(0.0f, static_cast<float>(width_), 0.0f, static_cast<float>(height_), -1.0f, 1.0f);
    const Mat4 id(1.0f);
    // This overwrites the values a camera gave the unlit program. DrawCamera() starts with no
    // current program and so sends its own again.
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(proj));
    glUniformMatrix4fv(u.view, 1, GL_FALSE, glm::value_ptr(id));
    glUniform1i(u.fogMode, -1);
    const Vec4 white(1);
    glUniform4fv(u.color, 1, glm::value_ptr(white));
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(immVao_);
    PointInstances(instanceBuffer_, 0);
    for (const auto& [texture, range] : ranges) {
        glBindTexture(GL_TEXTURE_2D, texture);
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(range.second), GL_UNSIGNED_INT,
                                reinterpret_cast<const void*>(static_cast<uintptr_t>(range.first) * sizeof(uint32_t)),
                                1);
        if (stats) ++stats->drawCalls;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// Puts the finished frame on the window, dw by dh pixels, and leaves the frame's target bound
// again, so later drawing and Capture() still work on the frame.
void RenderDevice::Present(int dw, int dh) {
    glDisable(GL_SCISSOR_TEST);
    if (es_) {
        // GL ES has no switch for the encoding: a blit from the sRGB frame to the window decodes it
        // to linear values (a darker picture). The frame is drawn over the window instead, its
        // texels (decoded when sampled) encoded again by the shader.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, dw, dh);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glUseProgram(presentProgram_);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, colorTex_);
        glBindVertexArray(presentVao_);
        // The vertex array has no attributes; the vertex shader has to place the three corners
        // itself.
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        return;
    }
    // A raw copy: the window shows the sRGB values the frame holds.
    EncodeSrgb(false);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // With equal sizes the copy is exact, texel for texel; a window of another size gets a
    // smoothly scaled picture.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, dw, dh, GL_COLOR_BUFFER_BIT,
                      dw == width_ && dh == height_ ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

// Reads the frame back as 4 bytes per pixel, with the bottom row first as GL delivers it. The
// image is empty before the first BeginFrame(). The call waits for the GPU to finish the frame, so
// it is costly.
FrameImage RenderDevice::Capture() const {
    FrameImage img;
    if (!fbo_) return img;
    img.width = width_;
    img.height = height_;
    img.rgba.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    // Rows are packed without padding, which is the size the vector was given.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    return img;
}

void RenderDevice::CollectGarbage() {
    // Meshes, streams and textures unused for a while (or whose owner is gone) free their GPU memory.
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        // A mesh last used in frame 100 is still kept in frame 220 and freed in frame 221; one
        // whose owner is gone is freed at once.
        if (it->second.owner.expired() || frame_ - it->second.usedFrame > 120) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(6, it->second.buffers);
            // Streams that point at this entry are cut loose before it is erased. Otherwise a
            // later entry at the same address could be taken for the old base. The last loop then
            // frees them, so meshes have to come first.
            for (auto& [k, s] : streams_)
                if (s.base == &it->second) s.base = nullptr;
            it = meshes_.erase(it);
        } else ++it;
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        // The cache holds no reference to the texture object, so age alone decides here.
        if (frame_ - it->second.usedFrame > 120) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else ++it;
    }
    for (auto it = streams_.begin(); it != streams_.end();) {
        // A stream set goes when its own mesh is gone, when its base was freed above, or when it
        // has not been used for more than 120 frames.
        if (it->second.streams.expired() || !it->second.base || frame_ - it->second.usedFrame > 120) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(3, it->second.buffers);
            it = streams_.erase(it);
        } else ++it;
    }
}

} // namespace engine

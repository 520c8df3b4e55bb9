/*
 * Turns the outlines of a cut into triangles by running them through the GLU tessellator, and
 * offers a separate point-in-outline test. Points travel through GLU as integer ids packed into
 * its vertex pointers, so the output is a list of indices rather than coordinates. The callbacks
 * reach the result through the Tessellation passed as polygon data. Points made at crossings get
 * ids that continue after the input points.
 */
#include "slicing/CapTriangulator.h"

#include <GL/glu.h>

#include <deque>
#include <memory>

namespace engine::slicing {
namespace {

struct Tessellation {
    const std::vector<Vec2>* points = nullptr;
    CapTriangulation* out = nullptr;
    std::deque<std::array<GLdouble, 3>> extraCoords; // stable addresses for the tessellator
};

uint32_t IdOf(void* data) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(data)); }
void* DataOf(uint32_t id) { return reinterpret_cast<void*>(static_cast<uintptr_t>(id)); }

// Nothing to record here: with separate triangles only, each three vertices in a row form one.
void GLAPIENTRY OnBegin(GLenum, void*) {}
void GLAPIENTRY OnEnd(void*) {}
// Registering an edge-flag callback makes the tessellator emit separate triangles only.
void GLAPIENTRY OnEdgeFlag(GLboolean, void*) {}

void GLAPIENTRY OnVertex(void* vertex, void* user) {
    static_cast<Tessellation*>(user)->out->indices.push_back(IdOf(vertex));
}

// Only marks the result; indices gathered before the error stay in it, so callers must look at ok.
void GLAPIENTRY OnError(GLenum, void* user) { static_cast<Tessellation*>(user)->out->ok = false; }

void GLAPIENTRY OnCombine(GLdouble coords[3], void* vertexData[4], GLfloat weight[4], void** outData, void* user) {
    auto& t = *static_cast<Tessellation*>(user);
    CapTriangulation::Extra extra;
    extra.position = Vec2(static_cast<float>(coords[0]), static_cast<float>(coords[1]));
    for (int i = 0; i < 4; ++i) {
        extra.from[i] = vertexData[i] ? IdOf(vertexData[i]) : 0;
        extra.weight[i] = vertexData[i] ? weight[i] : 0.0f;
    }
    // A blend of extra points resolves to input points, so every extra is a blend of inputs.
    const uint32_t inputs = static_cast<uint32_t>(t.points->size());
    for (int i = 0; i < 4; ++i)
        if (extra.weight[i] > 0 && extra.from[i] >= inputs) {
            // With 10 input points, id 12 is extras[2]. Its heaviest source takes its place under
            // the same outer weight; one step is enough because stored extras already name input
            // points.
            const auto& inner = t.out->extras[extra.from[i] - inputs];
            int best = 0;
            for (int k = 1; k < 4; ++k)
                if (inner.weight[k] > inner.weight[best]) best = k;
            extra.from[i] = inner.from[best];
        }
    t.out->extras.push_back(extra);
    t.extraCoords.push_back({coords[0], coords[1], 0.0});
    *outData = DataOf(inputs + static_cast<uint32_t>(t.out->extras.size() - 1));
}

struct TessDeleter {
    void operator()(GLUtesselator* t) const { gluDeleteTess(t); }
};

} // namespace

CapTriangulation TriangulateCap(const std::vector<Vec2>& points, const std::vector<std::array<uint32_t, 2>>& loops) {
    CapTriangulation out;
    // Too little to fill is not an error: the result is empty and ok stays true.
    if (points.size() < 3 || loops.empty()) return out;
    std::unique_ptr<GLUtesselator, TessDeleter> tess(gluNewTess());
    if (!tess) {
        out.ok = false;
        return out;
    }
    Tessellation state;
    state.points = &points;
    state.out = &out;
    // Sized once up front, since GLU needs these coordinates unchanged until the polygon ends.
    std::vector<std::array<GLdouble, 3>> coords(points.size());
    for (size_t i = 0; i < points.size(); ++i) coords[i] = {points[i].x, points[i].y, 0.0};

    GLUtesselator* t = tess.get();
    gluTessCallback(t, GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(&OnBegin));
    gluTessCallback(t, GLU_TESS_END_DATA, reinterpret_cast<_GLUfuncptr>(&OnEnd));
    gluTessCallback(t, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(&OnEdgeFlag));
    gluTessCallback(t, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(&OnVertex));
    gluTessCallback(t, GLU_TESS_ERROR_DATA, reinterpret_cast<_GLUfuncptr>(&OnError));
    gluTessCallback(t, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&OnCombine));
    // A point within the outer outline and a hole is enclosed twice, so it stays empty; an island
    // inside that hole counts three and is filled.
    gluTessProperty(t, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
    // The fixed normal makes triangles counter-clockwise seen from +z, whichever way the outlines
    // run.
    gluTessNormal(t, 0, 0, 1);

    gluTessBeginPolygon(t, &state);
    for (const auto& loop : loops) {
        gluTessBeginContour(t);
        for (uint32_t i = loop[0]; i < loop[1]; ++i) gluTessVertex(t, coords[i].data(), DataOf(i));
        gluTessEndContour(t);
    }
    gluTessEndPolygon(t);
    if (out.indices.size() % 3 != 0) {
        out.ok = false;
        out.indices.resize(out.indices.size() - out.indices.size() % 3);
    }
    return out;
}

// Follows a ray from p towards +x and flips the answer at each edge it crosses. An empty outline
// gives false.
bool InsideOutline(const Vec2& p, const Vec2* outline, size_t count) {
    bool inside = false;
    for (size_t i = 0, j = count - 1; i < count; j = i++) {
        const Vec2& a = outline[i];
        const Vec2& b = outline[j];
        // The one-sided comparison counts a vertex shared by two edges once and skips horizontal
        // edges, so the division never sees b.y equal to a.y.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

} // namespace engine::slicing

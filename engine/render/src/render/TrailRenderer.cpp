/*
 * Records where its owner has been and draws that path as a ribbon facing the camera. Sample ages
 * the stored points and adds new ones; CollectDraws turns them into quads, with WidthAt and
 * ColorAt read at each point's age as a fraction of the trail's lifetime.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

namespace engine {

void TrailRenderer::Clear() { points_.clear(); }

// The curve's keys must be in ascending time order. Keys (0, 1) and (1, 0) give 0.75 at t = 0.25,
// before the multiplier; an empty curve counts as 1.
float TrailRenderer::WidthAt(float t) const {
    t = Clamp01(t);
    float v = 1;
    if (!widthCurve.empty()) {
        if (t <= widthCurve.front().time) v = widthCurve.front().value;
        else if (t >= widthCurve.back().time) v = widthCurve.back().value;
        else
            for (size_t i = 1; i < widthCurve.size(); ++i)
                if (t <= widthCurve[i].time) {
                    const WidthKey &a = widthCurve[i - 1], &b = widthCurve[i];
                    const float span = b.time - a.time;
                    v = span > 0 ? a.value + (b.value - a.value) * (t - a.time) / span : b.value;
                    break;
                }
    }
    return v * widthMultiplier;
}

Color TrailRenderer::ColorAt(float t) const { return Lerp(startColor, endColor, t); }

void TrailRenderer::Sample(float dt) {
    // A negative dt is ignored, so births never decrease along the list and expiry can stop at the
    // first young point.
    clock_ += std::max(0.0f, dt);
    const float life = std::max(time, 0.0f);
    // Points are oldest first; drop the expired ones from the front.
    size_t drop = 0;
    while (drop < points_.size() && clock_ - points_[drop].birth > life) ++drop;
    if (drop) points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(drop));
    // Expiry has already run, so a trail that stops emitting still shrinks away.
    if (!emitting) return;
    const Vec3 here = Owner().Position();
    if (points_.empty() || glm::distance(points_.back().position, here) >= minVertexDistance)
        points_.push_back({here, clock_});
}

Bounds TrailRenderer::WorldBounds() const {
    if (points_.empty()) return {Owner().Position(), Vec3(0)};
    Bounds b{points_[0].position, Vec3(0)};
    for (const Point& p : points_) b.Encapsulate(p.position);
    b.Encapsulate(Owner().Position());
    b.extents += Vec3(std::abs(widthMultiplier) * 0.5f);
    return b;
}

void TrailRenderer::CollectDraws(DrawCollector& draws) {
    ImmediateGeometry geometry = draws.BeginGeometry(GeometryTexture::White);
    std::vector<Vec3> pts;
    std::vector<float> ts;
    // The floor avoids a division by zero when time is 0.
    const float life = std::max(time, 1e-4f);
    for (const Point& p : points_) {
        pts.push_back(p.position);
        ts.push_back(Clamp01(AgeOf(p) / life));
    }
    // The owner may have moved less than minVertexDistance since the last point, so the ribbon is
    // joined to it with an extra point of age 0.
    if (emitting && (pts.empty() || glm::distance(pts.back(), Owner().Position()) > 1e-5f)) {
        pts.push_back(Owner().Position());
        ts.push_back(0);
    }
    if (pts.size() < 2) return;
    const Vec3 eye = draws.ViewingCamera().Owner().Position();
    const uint32_t base = static_cast<uint32_t>(geometry.vertices.size());
    for (size_t i = 0; i < pts.size(); ++i) {
        const Vec3 dir = i + 1 < pts.size() ? pts[i + 1] - pts[i] : pts[i] - pts[i - 1];
        // The cross product is zero when the segment points straight at the eye, hence the fixed
        // axis below.
        Vec3 side = glm::cross(dir, eye - pts[i]);
        const float len = glm::length(side);
        side = len > 1e-8f ? side / len : Vec3(1, 0, 0);
        const float hw = WidthAt(ts[i]) * 0.5f;
        const Vec4 c = ToLinear(ColorAt(ts[i])).ToVec4();
        const float u = static_cast<float>(i) / static_cast<float>(pts.size() - 1);
        geometry.vertices.push_back({pts[i] - side * hw, c, {u, 0}});
        geometry.vertices.push_back({pts[i] + side * hw, c, {u, 1}});
    }
    // Three points with base 0 give the quads 0,1,3,2 and 2,3,5,4.
    for (uint32_t i = 0; i + 1 < pts.size(); ++i) {
        const uint32_t a = base + i * 2;
        geometry.indices.insert(geometry.indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
}

} // namespace engine

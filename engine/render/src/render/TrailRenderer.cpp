#include "engine/render/TrailRenderer.h"

#include "engine/core/SceneObject.h"

namespace engine {

void TrailRenderer::Clear() { points_.clear(); }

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
    clock_ += std::max(0.0f, dt);
    const float life = std::max(time, 0.0f);
    // Points are oldest first; drop the expired ones from the front.
    size_t drop = 0;
    while (drop < points_.size() && clock_ - points_[drop].birth > life) ++drop;
    if (drop) points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(drop));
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

} // namespace engine

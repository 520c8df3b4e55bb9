#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/BaseRenderer.h"

namespace engine {

// A key of a width curve: width factor value at time 0..1 along the trail (0 at its head).
struct WidthKey {
    float time = 0;
    float value = 1;
    void Fields(FieldVisitor& f) {
        f("time", time);
        f("value", value);
    }
};

// A ribbon behind a moving object: while emitting it records the object's position every
// minVertexDistance of travel; points older than time seconds fall away. Width is widthMultiplier
// x the width curve (linear between keys; no keys reads 1); colour blends from startColor at the
// head to endColor at the tail (sRGB). Drawn facing the camera with materials[0], or an additive
// white material. Sampled by the Renderer system each frame, also headless.
class TrailRenderer final : public BaseRenderer {
public:
    static constexpr std::string_view RegisteredName = "TrailRenderer";
    TrailRenderer() : BaseRenderer(kSimulates) {}

    float time = 5;
    float widthMultiplier = 1;
    std::vector<WidthKey> widthCurve;
    Color startColor = Color::White();
    Color endColor = Color::White();
    bool emitting = true;
    float minVertexDistance = 0.1f;

    struct Point {
        Vec3 position;
        float birth; // trail clock seconds
    };

    // Removes every point.
    void Clear();
    float WidthAt(float t) const;
    Color ColorAt(float t) const;
    const std::vector<Point>& Points() const { return points_; }
    int PositionCount() const { return static_cast<int>(points_.size()); }
    // The age of a point in seconds.
    float AgeOf(const Point& p) const { return clock_ - p.birth; }

    // Records the object's position and drops old points (the Renderer calls it once per frame).
    void Sample(float dt);
    void Simulate(float dt, RenderStats&) override { Sample(dt); }
    Bounds WorldBounds() const override;
    // A camera-facing ribbon through the points and the object.
    void CollectDraws(DrawCollector& draws) override;

    void Fields(FieldVisitor& f) override {
        f("time", time);
        f("widthMultiplier", widthMultiplier);
        f("widthCurve", widthCurve);
        f("startColor", startColor);
        f("endColor", endColor);
        f("emitting", emitting);
        f("minVertexDistance", minVertexDistance);
        f("materials", materials);
    }

private:
    std::vector<Point> points_;
    float clock_ = 0;
};

} // namespace engine

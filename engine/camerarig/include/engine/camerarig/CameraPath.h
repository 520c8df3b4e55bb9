#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/io/FieldVisitor.h"

namespace engine {

// How a position along a path is counted.
enum class PathPositionUnits {
    PathUnits = 0,  // waypoint index: 1.5 is halfway between the second and the third waypoint
    Distance = 1,   // metres along the path from the first waypoint
    Normalized = 2, // 0 at the start, 1 at the end (one lap of a looped path)
};

struct PathWaypoint {
    Vec3 position{0, 0, 0}; // in the path object's space
    float roll = 0;         // degrees about the tangent
    void Fields(FieldVisitor& f) {
        f("position", position);
        f("roll", roll);
    }
};

// A path through waypoints: straight segments, or (smooth) a Catmull-Rom curve through them; looped
// paths close back to the first waypoint. Positions come out in world space. Distances are
// measured on a table of `resolution` samples a segment, rebuilt when the path or its object moves.
class CameraPath : public Component {
public:
    static constexpr std::string_view RegisteredName = "CameraPath";
    std::vector<PathWaypoint> waypoints;
    bool looped = false;
    bool smooth = true;
    int32_t resolution = 20;

    bool IsValid() const { return waypoints.size() >= 2; }
    // In path units: the last waypoint index, or the waypoint count when looped.
    float MaxPos() const;
    float PathLength() const;

    // Clamped to the ends, or wrapped around a looped path (path units).
    float StandardizePos(float pos) const;
    // The same for a position in any units.
    float StandardizeUnit(float pos, PathPositionUnits units) const;
    float ToNativePathUnits(float pos, PathPositionUnits units) const;

    Vec3 EvaluatePosition(float pathUnits) const;
    Vec3 EvaluateTangent(float pathUnits) const;
    Quat EvaluateOrientation(float pathUnits) const;

    void Fields(FieldVisitor& f) override {
        f("waypoints", waypoints);
        f("looped", looped);
        f("smooth", smooth);
        f("resolution", resolution);
    }
    void Validate(ValidationContext& context) override;

private:
    Vec3 LocalPosition(float pathUnits) const;
    void EnsureTable() const;
    mutable std::vector<float> distances_; // cumulative, at pos = i / resolution
    mutable std::vector<PathWaypoint> cachedWaypoints_;
    mutable bool cachedLooped_ = false, cachedSmooth_ = true;
    mutable int32_t cachedResolution_ = 0;
    mutable uint64_t cachedTransform_ = 0;
};

} // namespace engine

/*
 * Turns a position along a waypoint path into a world position, tangent and orientation.
 * Evaluation works in path units, where the whole part picks the segment and the fraction the
 * place within it. Distance and normalized positions first go through ToNativePathUnits, which
 * searches a table of accumulated world lengths. EnsureTable rebuilds that table on demand, so
 * callers may edit the path or move its object without telling it.
 */
#include "engine/camerarig/CameraPath.h"

#include <algorithm>
#include <cmath>

#include "engine/camerarig/CameraState.h"
#include "engine/io/ValidationContext.h"

namespace engine {

void CameraPath::Validate(ValidationContext& context) {
    if (waypoints.size() < 2)
        context.Warning("waypoints", "a path needs at least two waypoints; carts on it stay at the first");
    if (resolution < 1) context.Error("resolution", "must be >= 1");
}

// Four waypoints give 3 when open and 4 when looped, the extra unit being the segment back to the
// first.
float CameraPath::MaxPos() const {
    const size_t n = waypoints.size();
    if (n < 2) return 0;
    return static_cast<float>(looped ? n : n - 1);
}

float CameraPath::StandardizePos(float pos) const {
    const float max = MaxPos();
    if (max <= 0) return 0;
    if (looped) {
        pos = std::fmod(pos, max);
        // fmod keeps the sign of its input: with max 4, -0.5 stays -0.5 and becomes 3.5 here,
        // while 5.5 has already become 1.5.
        if (pos < 0) pos += max;
        return pos;
    }
    return std::clamp(pos, 0.0f, max);
}

float CameraPath::StandardizeUnit(float pos, PathPositionUnits units) const {
    float max = 0;
    switch (units) {
    case PathPositionUnits::PathUnits: return StandardizePos(pos);
    case PathPositionUnits::Distance: max = PathLength(); break;
    case PathPositionUnits::Normalized: max = 1; break;
    }
    // A path without length has no range to wrap into, and fmod by zero would give NaN.
    if (max <= 0) return 0;
    if (looped) {
        pos = std::fmod(pos, max);
        if (pos < 0) pos += max;
        return pos;
    }
    return std::clamp(pos, 0.0f, max);
}

Vec3 CameraPath::LocalPosition(float pathUnits) const {
    const size_t n = waypoints.size();
    if (n == 0) return Vec3(0);
    if (n == 1) return waypoints[0].position;
    const float p = StandardizePos(pathUnits);
    const int segments = static_cast<int>(looped ? n : n - 1);
    int seg = static_cast<int>(std::floor(p));
    float t = p - static_cast<float>(seg);
    // The end of an open path floors to one past the last segment. With four waypoints, p = 3
    // becomes segment 2 at t = 1.
    if (seg >= segments) {
        seg = segments - 1;
        t = 1;
    }
    const int count = static_cast<int>(n);
    auto at = [&](int i) -> const Vec3& {
        // The second modulo handles negative indices: of four waypoints, -1 wraps to 3. An open
        // path repeats its end waypoints as the missing neighbours.
        i = looped ? ((i % count) + count) % count : std::clamp(i, 0, count - 1);
        return waypoints[static_cast<size_t>(i)].position;
    };
    const Vec3& p1 = at(seg);
    const Vec3& p2 = at(seg + 1);
    if (!smooth) return glm::mix(p1, p2, t);
    const Vec3& p0 = at(seg - 1);
    const Vec3& p3 = at(seg + 2);
    const float t2 = t * t, t3 = t2 * t;
    // Catmull-Rom curve: it passes through p1 at t = 0 and p2 at t = 1, while p0 and p3 only shape
    // the bend.
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

Vec3 CameraPath::EvaluatePosition(float pathUnits) const { return Owner().TransformPoint(LocalPosition(pathUnits)); }

Vec3 CameraPath::EvaluateTangent(float pathUnits) const {
    if (!IsValid()) return Owner().Forward();
    constexpr float e = 1e-3f;
    float a = pathUnits - e, b = pathUnits + e;
    // The difference becomes one-sided at the ends of an open path. A looped path needs no clamp,
    // as evaluation wraps both samples.
    if (!looped) {
        a = std::max(a, 0.0f);
        b = std::min(b, MaxPos());
    }
    const Vec3 d = EvaluatePosition(b) - EvaluatePosition(a);
    const float len = glm::length(d);
    // Coinciding samples give no direction, and dividing by their distance would put NaN into the
    // rotation.
    return len > 1e-7f ? d / len : Owner().Forward();
}

Quat CameraPath::EvaluateOrientation(float pathUnits) const {
    const Quat look = LookRotation(EvaluateTangent(pathUnits), Owner().Up());
    if (!IsValid()) return look;
    const float p = StandardizePos(pathUnits);
    const size_t n = waypoints.size();
    // Keeps i + 1 a real waypoint at the end of an open path, where t then becomes 1. On a loop
    // the modulo below blends the last roll into the first.
    const size_t i = std::min(static_cast<size_t>(std::floor(p)), looped ? n - 1 : n - 2);
    const float t = p - static_cast<float>(i);
    const float roll =
        waypoints[i].roll + (waypoints[(i + 1) % n].roll - waypoints[i].roll) * std::clamp(t, 0.0f, 1.0f);
    // Roll is in degrees and multiplied on the right, so it turns about the path's own forward
    // axis. Between rolls of 0 and 20, p = 0.25 gives 5.
    return roll == 0 ? look : look * glm::angleAxis(glm::radians(roll), Vec3(0, 0, 1));
}

void CameraPath::EnsureTable() const {
    // Lengths are measured in world space, so a moved or scaled owner makes the table stale too.
    // Roll is not compared because it does not change lengths.
    bool same = cachedLooped_ == looped && cachedSmooth_ == smooth && cachedResolution_ == resolution &&
                cachedTransform_ == Owner().TransformVersion() && cachedWaypoints_.size() == waypoints.size() &&
                !distances_.empty();
    for (size_t i = 0; same && i < waypoints.size(); ++i) same = cachedWaypoints_[i].position == waypoints[i].position;
    if (same) return;
    cachedWaypoints_ = waypoints;
    cachedLooped_ = looped;
    cachedSmooth_ = smooth;
    cachedResolution_ = resolution;
    cachedTransform_ = Owner().TransformVersion();
    // The leading zero keeps back() valid for a path with too few waypoints, whose length is then
    // 0.
    distances_.assign(1, 0.0f);
    if (!IsValid()) return;
    const int res = std::max(1, resolution);
    // Entry k holds the length up to k / res path units: three segments at resolution 20 give 60
    // samples and 61 entries.
    const int samples = static_cast<int>(MaxPos()) * res;
    Vec3 prev = EvaluatePosition(0);
    for (int k = 1; k <= samples; ++k) {
        const Vec3 p = EvaluatePosition(static_cast<float>(k) / static_cast<float>(res));
        distances_.push_back(distances_.back() + glm::length(p - prev));
        prev = p;
    }
}

float CameraPath::PathLength() const {
    EnsureTable();
    return distances_.back();
}

float CameraPath::ToNativePathUnits(float pos, PathPositionUnits units) const {
    // Path units come back as given, neither wrapped nor clamped; the evaluation methods do that
    // themselves.
    if (units == PathPositionUnits::PathUnits) return pos;
    EnsureTable();
    const float length = distances_.back();
    if (length <= 0 || distances_.size() < 2) return 0;
    float d = units == PathPositionUnits::Normalized ? pos * length : pos;
    d = StandardizeUnit(d, PathPositionUnits::Distance);
    // Finds the last entry not beyond d. With entries 0, 2, 5 and d = 3, k is 1 and frac 1/3, so
    // at resolution 1 u is 1.33.
    const auto it = std::upper_bound(distances_.begin(), distances_.end(), d);
    size_t k = static_cast<size_t>(std::max<ptrdiff_t>(0, (it - distances_.begin()) - 1));
    // At the full length the search runs off the end; stepping back one leaves an entry k + 1 to
    // read, and frac becomes 1.
    k = std::min(k, distances_.size() - 2);
    const float span = distances_[k + 1] - distances_[k];
    const float frac = span > 0 ? (d - distances_[k]) / span : 0.0f;
    const float res = static_cast<float>(std::max(1, resolution));
    float u = (static_cast<float>(k) + std::clamp(frac, 0.0f, 1.0f)) / res;
    if (!smooth) return u;
    // The table is linear between samples; one Newton step on the chord from the sample makes a
    // smooth path's distance exact to well under a millimetre.
    const float u0 = static_cast<float>(k) / res;
    const Vec3 p0 = EvaluatePosition(u0);
    const float covered = distances_[k] + glm::length(EvaluatePosition(u) - p0);
    constexpr float e = 1e-3f;
    // World distance per path unit around u. Dividing by the clamped width keeps it right at the
    // path's ends, where one side is cut short.
    const float speed =
        glm::length(EvaluatePosition(std::min(u + e, MaxPos())) - EvaluatePosition(std::max(u - e, 0.0f))) /
        (std::min(u + e, MaxPos()) - std::max(u - e, 0.0f));
    // The correction may not leave the sample interval found above, so a poor speed estimate
    // cannot throw the result into another part of the path. A near-zero speed skips it.
    if (speed > 1e-6f) u = std::clamp(u + (d - covered) / speed, u0, static_cast<float>(k + 1) / res);
    return u;
}

} // namespace engine

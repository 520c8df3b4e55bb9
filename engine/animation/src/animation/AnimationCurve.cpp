/*
 * Evaluates a float curve made of cubic Hermite segments. Evaluate needs keys in time order and
 * works on a sorted copy when they are not, so unsorted keys cost an allocation and a sort on each
 * call.
 */
#include "engine/animation/AnimationCurve.h"

#include <algorithm>

namespace engine {

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Two keys at the same time have no slope, so 0 avoids a division by zero.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    // Usually already sorted; sorting a copy keeps Evaluate const and the keys as designers wrote them.
    const bool sorted =
        std::is_sorted(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    std::vector<Keyframe> copy;
    const std::vector<Keyframe>* k = &keys;
    if (!sorted) {
        copy = keys;
        std::sort(copy.begin(), copy.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
        k = &copy;
    }
    if (time <= k->front().time) return k->front().value;
    if (time >= k->back().time) return k->back().value;
    // Time now lies strictly between the first and last keys, so right is neither the first key
    // nor the end.
    auto right =
        std::upper_bound(k->begin(), k->end(), time, [](float t, const Keyframe& key) { return t < key.time; });
    const Keyframe& b = *right;
    const Keyframe& a = *(right - 1);
    const float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    const float s = (time - a.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // Slopes are per unit of time, hence the factor dt. Linear(0, 0, 2, 4) at time 1 gives 0.5 -
    // 0.5 + 2 = 2.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

} // namespace engine

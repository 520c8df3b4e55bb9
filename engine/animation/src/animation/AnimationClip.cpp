/*
 * Loads, checks and samples keyframed transform curves. Validate sorts keys and events after
 * reporting problems, and the rest relies on that order: Length takes the last key as the latest
 * one, and both Sample functions find their segment by binary search. A clip built in code
 * therefore needs SortKeys before it is measured or sampled.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>

#include "engine/io/ValidationContext.h"

namespace engine {

void AnimationClip::Fields(FieldVisitor& f) {
    f("length", length);
    f("loop", loop);
    f("curves", curves);
    f("events", events);
}

void AnimationClip::Validate(ValidationContext& context) {
    if (length < 0) context.Error("length", "must be >= 0");
    for (size_t i = 0; i < curves.size(); ++i) {
        const auto& c = curves[i];
        if (c.position.empty() && c.rotation.empty() && c.scale.empty())
            context.Warning("curves/" + std::to_string(i), "the curve of '" + c.path + "' has no keys");
    }
    SortKeys();
}

// The sort is stable, so keys with equal times keep their written order and a sudden jump made of
// two such keys keeps its direction.
void AnimationClip::SortKeys() {
    auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
    for (auto& c : curves) {
        std::stable_sort(c.position.begin(), c.position.end(), byTime);
        std::stable_sort(c.rotation.begin(), c.rotation.end(), byTime);
        std::stable_sort(c.scale.begin(), c.scale.end(), byTime);
    }
    std::stable_sort(events.begin(), events.end(), byTime);
}

float AnimationClip::Length() const {
    // An explicit length wins even when keys or events lie beyond it. Otherwise the latest time
    // counts, and a clip with neither gives 0.
    if (length > 0) return length;
    float end = 0;
    for (const auto& c : curves) {
        if (!c.position.empty()) end = std::max(end, c.position.back().time);
        if (!c.rotation.empty()) end = std::max(end, c.rotation.back().time);
        if (!c.scale.empty()) end = std::max(end, c.scale.back().time);
    }
    for (const auto& e : events) end = std::max(end, e.time);
    return end;
}

namespace {
// Index of the last key at or before time (keys sorted, not empty); -1 when time is before all.
template <class K> ptrdiff_t KeyBefore(const std::vector<K>& keys, float time) {
    // upper_bound finds the first key later than time, so the one before it is wanted: for keys at
    // 0, 1 and 2, time 1 gives 2 - 1 = 1.
    auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const K& k) { return t < k.time; });
    return (it - keys.begin()) - 1;
}
} // namespace

Vec3 AnimationClip::Sample(const std::vector<Vec3Key>& keys, float time) {
    if (keys.empty()) return Vec3(0);
    const ptrdiff_t i = KeyBefore(keys, time);
    if (i < 0) return keys.front().value;
    if (static_cast<size_t>(i) + 1 >= keys.size()) return keys.back().value;
    const Vec3Key& a = keys[static_cast<size_t>(i)];
    const Vec3Key& b = keys[static_cast<size_t>(i) + 1];
    // On sorted keys b is later than time and a is not, so span is positive; the test below keeps
    // the division defined for other lists.
    const float span = b.time - a.time;
    const float t = span > 0 ? (time - a.time) / span : 1.0f;
    return a.value + (b.value - a.value) * t;
}

Quat AnimationClip::Sample(const std::vector<QuatKey>& keys, float time) {
    if (keys.empty()) return Quat(1, 0, 0, 0);
    const ptrdiff_t i = KeyBefore(keys, time);
    if (i < 0) return keys.front().value;
    if (static_cast<size_t>(i) + 1 >= keys.size()) return keys.back().value;
    const QuatKey& a = keys[static_cast<size_t>(i)];
    const QuatKey& b = keys[static_cast<size_t>(i) + 1];
    const float span = b.time - a.time;
    const float t = span > 0 ? (time - a.time) / span : 1.0f;
    return glm::normalize(glm::slerp(a.value, b.value, t));
}

} // namespace engine

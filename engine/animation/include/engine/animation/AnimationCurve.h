#pragma once
#include <vector>

#include "engine/io/FieldVisitor.h"

namespace engine {

// A key of an AnimationCurve: the value at a time, with the slopes (value per unit of time) on
// either side of it.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    void Fields(FieldVisitor& f) {
        f("time", time);
        f("value", value);
        f("inTangent", inTangent);
        f("outTangent", outTangent);
    }
};

// A designer curve of one float over time (an acceleration profile, a falloff): cubic Hermite
// segments between neighbouring keys, using the left key's outTangent and the right key's
// inTangent. Before the first key and after the last the end values hold; one key is a constant;
// no keys read 0. Keys need not be sorted.
class AnimationCurve {
public:
    std::vector<Keyframe> keys;

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {}
    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);

    float Evaluate(float time) const;

    void Fields(FieldVisitor& f) { f("keys", keys); }
};

} // namespace engine

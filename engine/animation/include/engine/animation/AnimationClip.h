#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/io/Asset.h"

namespace engine {

// A key of a position or scale curve.
struct Vec3Key {
    float time = 0;
    Vec3 value{0, 0, 0};
    void Fields(FieldVisitor& f) {
        f("time", time);
        f("value", value);
    }
};

// A key of a rotation curve; content writes it as Euler degrees [x, y, z] or a quaternion [x, y, z, w].
struct QuatKey {
    float time = 0;
    Quat value{1, 0, 0, 0};
    void Fields(FieldVisitor& f) {
        f("time", time);
        f("value", value);
    }
};

// The keyed local position, rotation and scale of one transform, named by its path relative to
// the animated object ("" is the object itself, "Hips/Spine" a descendant). Empty key lists
// leave that part of the transform alone.
struct TransformCurve {
    std::string path;
    std::vector<Vec3Key> position;
    std::vector<QuatKey> rotation;
    std::vector<Vec3Key> scale;
    void Fields(FieldVisitor& f) {
        f("path", path);
        f("position", position);
        f("rotation", rotation);
        f("scale", scale);
    }
};

// A call made when playback passes `time`: the method `functionName` on the components of the
// animated object (SceneObject::CallByName), with `stringParameter` as its argument.
struct AnimationEvent {
    float time = 0;
    std::string functionName;
    std::string stringParameter;
    void Fields(FieldVisitor& f) {
        f("time", time);
        f("functionName", functionName);
        f("stringParameter", stringParameter);
    }
};

// Keyframed transform curves and events (an "AnimationClip" asset). Positions and scales are
// sampled linearly between keys, rotations by spherical interpolation; before the first key and
// after the last one the curve holds the end value.
class AnimationClip : public Asset {
public:
    // Seconds; 0 means "the time of the last key or event".
    float length = 0;
    // Wrap when played outside a state machine (timeline clips); states carry their own flag.
    bool loop = false;
    std::vector<TransformCurve> curves;
    // Kept sorted by time (loading sorts them).
    std::vector<AnimationEvent> events;

    void Fields(FieldVisitor& f) override;
    void Validate(ValidationContext& context) override;

    float Length() const;
    // Sorts keys and events by time; call after building a clip in code.
    void SortKeys();

    static Vec3 Sample(const std::vector<Vec3Key>& keys, float time);
    static Quat Sample(const std::vector<QuatKey>& keys, float time);
};

} // namespace engine

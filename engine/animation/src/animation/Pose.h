#pragma once
// Local transform poses of the transforms an Animator binds. Internal to the animation module.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine::anim {

enum : uint8_t { kPosition = 1, kRotation = 2, kScale = 4 };

struct Pose {
    std::vector<Vec3> position;
    std::vector<Quat> rotation;
    std::vector<Vec3> scale;
    std::vector<uint8_t> mask; // which parts a pose sets, per transform

    size_t Size() const { return mask.size(); }
    // Takes the values of `rest` and clears the mask.
    void ResetTo(const Pose& rest) {
        position = rest.position;
        rotation = rest.rotation;
        scale = rest.scale;
        mask.assign(rest.Size(), 0);
    }
    // Grows to the size of rest, the new entries at rest values (transforms bound later).
    void Fit(const Pose& rest) {
        for (size_t i = Size(); i < rest.Size(); ++i) {
            position.push_back(rest.position[i]);
            rotation.push_back(rest.rotation[i]);
            scale.push_back(rest.scale[i]);
            mask.push_back(0);
        }
    }
};

inline Quat Slerp(const Quat& a, const Quat& b, float t) { return glm::normalize(glm::slerp(a, b, t)); }

// a = a → b by w on every part either pose sets (a part one of them lacks stands at its rest value).
inline void CrossBlend(Pose& a, const Pose& b, float w) {
    if (w <= 0) {
        for (size_t i = 0; i < a.Size(); ++i) a.mask[i] |= b.mask[i];
        return;
    }
    for (size_t i = 0; i < a.Size(); ++i) {
        const uint8_t m = a.mask[i] | b.mask[i];
        if (!m) continue;
        if (m & kPosition) a.position[i] = glm::mix(a.position[i], b.position[i], w);
        if (m & kRotation) a.rotation[i] = Slerp(a.rotation[i], b.rotation[i], w);
        if (m & kScale) a.scale[i] = glm::mix(a.scale[i], b.scale[i], w);
        a.mask[i] = m;
    }
}

// dst = dst → src by w on the parts src sets; other parts of dst stay.
inline void Overlay(Pose& dst, const Pose& src, float w) {
    if (w <= 0) return;
    if (w >= 1) {
        // Most poses land at full weight (the base layer): a copy, no interpolation.
        for (size_t i = 0; i < dst.Size(); ++i) {
            const uint8_t m = src.mask[i];
            if (!m) continue;
            if (m & kPosition) dst.position[i] = src.position[i];
            if (m & kRotation) dst.rotation[i] = src.rotation[i];
            if (m & kScale) dst.scale[i] = src.scale[i];
            dst.mask[i] |= m;
        }
        return;
    }
    for (size_t i = 0; i < dst.Size(); ++i) {
        const uint8_t m = src.mask[i];
        if (!m) continue;
        const uint8_t had = dst.mask[i];
        if (m & kPosition) dst.position[i] = glm::mix(dst.position[i], src.position[i], w);
        if (m & kRotation) dst.rotation[i] = Slerp(dst.rotation[i], src.rotation[i], w);
        if (m & kScale) dst.scale[i] = glm::mix(dst.scale[i], src.scale[i], w);
        dst.mask[i] = had | m;
    }
}

} // namespace engine::anim

#pragma once
#include <vector>

#include "engine/core/Color.h"
#include "engine/io/FieldVisitor.h"

namespace engine {

struct GradientColorKey {
    Color color;
    float time = 0; // 0..1
    void Fields(FieldVisitor& f) {
        f("color", color);
        f("time", time);
    }
};

struct GradientAlphaKey {
    float alpha = 1;
    float time = 0; // 0..1
    void Fields(FieldVisitor& f) {
        f("alpha", alpha);
        f("time", time);
    }
};

enum class GradientMode { Blend = 0, Fixed = 1 };

// A colour over 0..1 from colour keys and alpha keys, evaluated apart and combined.
// Blend interpolates linearly between the neighbouring keys (in the space the keys are given in);
// Fixed holds a key's value from the previous key's time up to its own time (a step at each key).
// Before the first key and after the last the nearest key holds. No colour keys reads white, no
// alpha keys reads alpha 1. Keys need not be sorted.
class Gradient {
public:
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;
    GradientMode mode = GradientMode::Blend;

    Gradient() = default;
    // A constant colour (alpha from the colour).
    explicit Gradient(const Color& c);
    Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas,
             GradientMode m = GradientMode::Blend);
    void SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);

    Color Evaluate(float t) const;
    bool operator==(const Gradient&) const;

    void Fields(FieldVisitor& f) {
        f("colorKeys", colorKeys);
        f("alphaKeys", alphaKeys);
        f("mode", mode);
    }
};

} // namespace engine

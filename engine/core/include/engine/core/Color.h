#pragma once
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

// A colour: red, green, blue, alpha in 0..1. Designer colours are sRGB; the renderer converts.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}
    explicit Color(const Vec4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
    Vec4 ToVec4() const { return {r, g, b, a}; }
    bool operator==(const Color&) const = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // "#rrggbb" or "#rrggbbaa"; false when the text is not such a colour.
    static bool FromHex(std::string_view hex, Color& out);
};

Color Lerp(const Color& a, const Color& b, float t);
// sRGB transfer function, per channel (alpha unchanged).
float SrgbToLinear(float c);
float LinearToSrgb(float c);
Color ToLinear(const Color& srgb);
Color ToSrgb(const Color& linear);

} // namespace engine

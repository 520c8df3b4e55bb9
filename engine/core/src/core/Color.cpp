/*
 * Parses hex colours, blends them and converts between sRGB and linear light, channel by channel.
 */
#include "engine/core/Color.h"

#include <string_view>

namespace engine {

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

bool Color::FromHex(std::string_view hex, Color& out) {
    if (hex.empty() || hex[0] != '#') return false;
    hex.remove_prefix(1);
    if (hex.size() != 6 && hex.size() != 8) return false;
    // Alpha stays 1 when only six digits are given.
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < hex.size() / 2; ++i) {
        int hi = HexDigit(hex[i * 2]), lo = HexDigit(hex[i * 2 + 1]);
        if (hi < 0 || lo < 0) return false;
        // Two digits make one byte: "80" gives 8 * 16 + 0 = 128, so about 0.502.
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    // Written only after every digit has parsed, so a failed call leaves the caller's colour as it
    // was.
    out = Color(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

Color Lerp(const Color& a, const Color& b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

float SrgbToLinear(float c) {
    // The sRGB curve is a straight line near black and a power curve above it.
    if (c <= 0.04045f) return c / 12.92f;
    return std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float LinearToSrgb(float c) {
    if (c <= 0.0031308f) return c * 12.92f;
    return 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

// Alpha is coverage, not light, so it passes through unchanged.
Color ToLinear(const Color& s) { return {SrgbToLinear(s.r), SrgbToLinear(s.g), SrgbToLinear(s.b), s.a}; }
Color ToSrgb(const Color& l) { return {LinearToSrgb(l.r), LinearToSrgb(l.g), LinearToSrgb(l.b), l.a}; }

} // namespace engine

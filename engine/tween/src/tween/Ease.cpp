/*
 * Maps a normalised time to an eased fraction, one closed formula for each ease kind, and checks
 * and names the kinds by number. EvaluateEase clamps its input and then picks the formula; the
 * in-out power curves and the bounces share the two helpers above it. The back and elastic curves
 * leave 0..1 on their way, so whoever uses the result must be able to extrapolate.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979323846f;

// Four parabolas of equal curvature, each centred on its own bounce and raised so that neighbours
// meet. n1 equals d1 squared, so the first reaches 1 at t = 1 / 2.75, where the second also gives
// 7.5625 * (0.5 / 2.75)^2 + 0.75 = 1.
float OutBounce(float t) {
    constexpr float n1 = 7.5625f, d1 = 2.75f;
    if (t < 1.0f / d1) return n1 * t * t;
    if (t < 2.0f / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    // At t = 1 this arc gives 0.015625 + 0.984375 = 1, so the curve lands on its end.
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}

// In-out of a power curve: the in half scaled into 0..0.5, the mirrored out half into 0.5..1.
float InOutPow(float t, float p) {
    // The factor 2^(p-1) makes the halves meet: for p = 2 and t = 0.5 the first gives 2 * 0.25 =
    // 0.5 and the second 1 - 1/2 = 0.5.
    return t < 0.5f ? std::pow(2.0f, p - 1.0f) * std::pow(t, p) : 1.0f - std::pow(-2.0f * t + 2.0f, p) / 2.0f;
}

// Indexed by the numeric value of Ease, so the order must follow the enum. A name left out at the
// end would still compile and give an empty string.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Unset",     "Linear",    "InSine",     "OutSine",     "InOutSine",    "InQuad",    "OutQuad",
    "InOutQuad", "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",      "OutQuart",  "InOutQuart",
    "InQuint",   "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",      "InOutExpo", "InCirc",
    "OutCirc",   "InOutCirc", "InElastic",  "OutElastic",  "InOutElastic", "InBack",    "OutBack",
    "InOutBack", "InBounce",  "OutBounce",  "InOutBounce", "Custom"};

} // namespace

bool IsValidEase(int32_t value) { return value >= 0 && value < kEaseCount; }

// An unknown number gives "?" instead of a read past the table. The view points at static text and
// does not expire.
std::string_view EaseName(Ease ease) {
    const auto i = static_cast<int32_t>(ease);
    return IsValidEase(i) ? kNames[static_cast<size_t>(i)] : std::string_view("?");
}

float EvaluateEase(Ease ease, float t) {
    // The circular curves take square roots that would turn negative, and so give NaN, outside
    // 0..1.
    t = std::clamp(t, 0.0f, 1.0f);
    // c1 sets how far the back curves overshoot; c3 = c1 + 1 makes InBack end at c3 - c1 = 1.
    constexpr float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1.0f;
    constexpr float c4 = 2.0f * kPi / 3.0f, c5 = 2.0f * kPi / 4.5f;
    switch (ease) {
    // kDefaultEase must not be Unset itself, or this call would never end.
    case Ease::Unset: return EvaluateEase(kDefaultEase, t);
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine: return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad: return InOutPow(t, 2);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1.0f - std::pow(1.0f - t, 3.0f);
    case Ease::InOutCubic: return InOutPow(t, 3);
    case Ease::InQuart: return std::pow(t, 4.0f);
    case Ease::OutQuart: return 1.0f - std::pow(1.0f - t, 4.0f);
    case Ease::InOutQuart: return InOutPow(t, 4);
    case Ease::InQuint: return std::pow(t, 5.0f);
    case Ease::OutQuint: return 1.0f - std::pow(1.0f - t, 5.0f);
    case Ease::InOutQuint: return InOutPow(t, 5);
    // The bare formula gives 2^-10, about 0.001, at t = 0, so the start is pinned to 0 to avoid a
    // small jump. OutExpo pins its end for the same reason.
    case Ease::InExpo: return t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo: return t == 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
        if (t == 0.0f || t == 1.0f) return t;
        return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
        return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                        : (std::sqrt(1.0f - std::pow(-2.0f * t + 2.0f, 2.0f)) + 1.0f) / 2.0f;
    case Ease::InElastic:
        if (t == 0.0f || t == 1.0f) return t;
        // Towards t = 1 the sine argument nears -0.75 * c4, a quarter turn back, so the curve
        // arrives at 1.
        return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * c4);
    case Ease::OutElastic:
        if (t == 0.0f || t == 1.0f) return t;
        return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * c4) + 1.0f;
    case Ease::InOutElastic:
        if (t == 0.0f || t == 1.0f) return t;
        return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c5)) / 2.0f
                        : (std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c5)) / 2.0f + 1.0f;
    case Ease::InBack: return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack: return 1.0f + c3 * std::pow(t - 1.0f, 3.0f) + c1 * std::pow(t - 1.0f, 2.0f);
    case Ease::InOutBack:
        return t < 0.5f ? (std::pow(2.0f * t, 2.0f) * ((c2 + 1.0f) * 2.0f * t - c2)) / 2.0f
                        : (std::pow(2.0f * t - 2.0f, 2.0f) * ((c2 + 1.0f) * (t * 2.0f - 2.0f) + c2) + 2.0f) / 2.0f;
    case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
        // Each half runs a whole bounce at double speed; at t = 0.5 both forms give 0.5.
        return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    // The user's function is not known here. ApplyTweener calls it directly and comes here with
    // Custom only when no function is set.
    case Ease::Custom: return t;
    }
    return t; // a value out of range
}

} // namespace engine

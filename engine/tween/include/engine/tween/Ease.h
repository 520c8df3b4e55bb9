#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

namespace engine {

// The curve a tween follows from its start value (0) to its end value (1).
//
// The numeric values are stable: declarations in content store them as integers, so a value keeps
// its meaning across versions. New kinds are only ever added at the end. docs/tween.md lists them.
enum class Ease : int32_t {
    Unset = 0, // the library's default ease (OutQuad)
    Linear = 1,
    InSine = 2,
    OutSine = 3,
    InOutSine = 4,
    InQuad = 5,
    OutQuad = 6,
    InOutQuad = 7,
    InCubic = 8,
    OutCubic = 9,
    InOutCubic = 10,
    InQuart = 11,
    OutQuart = 12,
    InOutQuart = 13,
    InQuint = 14,
    OutQuint = 15,
    InOutQuint = 16,
    InExpo = 17,
    OutExpo = 18,
    InOutExpo = 19,
    InCirc = 20,
    OutCirc = 21,
    InOutCirc = 22,
    InElastic = 23,
    OutElastic = 24,
    InOutElastic = 25,
    InBack = 26,
    OutBack = 27,
    InOutBack = 28,
    InBounce = 29,
    OutBounce = 30,
    InOutBounce = 31,
    Custom = 32, // a curve given as a function (Tween::SetEase(EaseFunction))
};

inline constexpr int32_t kEaseCount = 33;
// The ease used for Ease::Unset.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// A custom curve: time fraction 0..1 in, eased fraction out (0 at 0 and 1 at 1 for a curve that
// starts and ends on the tween's values; overshooting is allowed).
using EaseFunction = std::function<float(float)>;

// The eased fraction of t (0..1; clamped). Unset evaluates as kDefaultEase; Custom and values out
// of range evaluate as Linear.
float EvaluateEase(Ease ease, float t);
// "OutQuad"; "?" for a value out of range.
std::string_view EaseName(Ease ease);
bool IsValidEase(int32_t value);

} // namespace engine

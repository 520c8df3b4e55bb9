/*
 * Evaluates a gradient at a time from two independent key lists, one for colour and one for alpha,
 * and compares gradients. Keys are stored in the order given; evaluation works on a sorted copy
 * when they are out of time order, so ordered keys spare a copy and a sort per call.
 */
#include "engine/render/Gradient.h"

#include <algorithm>

namespace engine {
namespace {
// Evaluates sorted keys of one channel set; Get returns the value of key i.
template <class Key, class V, class GetV>
V EvaluateSorted(const std::vector<Key>& keys, float t, GradientMode mode, V none, GetV get);

template <class Key, class V, class GetV>
V EvaluateKeys(const std::vector<Key>& keys, float t, GradientMode mode, V none, GetV get) {
    auto byTime = [](const Key& a, const Key& b) { return a.time < b.time; };
    if (std::is_sorted(keys.begin(), keys.end(), byTime)) return EvaluateSorted(keys, t, mode, none, get);
    std::vector<Key> sorted = keys;
    // Stable, so keys sharing a time keep their given order, which decides the two sides of a hard
    // step.
    std::stable_sort(sorted.begin(), sorted.end(), byTime);
    return EvaluateSorted(sorted, t, mode, none, get);
}

template <class Key, class V, class GetV>
V EvaluateSorted(const std::vector<Key>& keys, float t, GradientMode mode, V none, GetV get) {
    if (keys.empty()) return none;
    if (t <= keys.front().time) return get(keys.front());
    if (t >= keys.back().time) return get(keys.back());
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t > keys[i].time) continue;
        // Fixed takes the key that ends the segment: with keys at 0.25 and 0.75, t = 0.5 reads the
        // one at 0.75.
        if (mode == GradientMode::Fixed) return get(keys[i]);
        const float span = keys[i].time - keys[i - 1].time;
        // Here keys[i - 1].time < t <= keys[i].time. Keys at 0.2 and 0.6 with t = 0.3 give u =
        // 0.25.
        const float u = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
        return get(keys[i - 1]) + (get(keys[i]) - get(keys[i - 1])) * u;
    }
    return get(keys.back());
}
} // namespace

Gradient::Gradient(const Color& c) : colorKeys{{c, 0}}, alphaKeys{{c.a, 0}} {}

Gradient::Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas, GradientMode m)
    : colorKeys(std::move(colors)), alphaKeys(std::move(alphas)), mode(m) {}

void Gradient::SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
    colorKeys = std::move(colors);
    alphaKeys = std::move(alphas);
}

Color Gradient::Evaluate(float t) const {
    t = Clamp01(t);
    // Without colour keys the result is white, without alpha keys opaque. The alpha inside a
    // colour key is ignored.
    const Vec3 rgb = EvaluateKeys(colorKeys, t, mode, Vec3(1),
                                  [](const GradientColorKey& k) { return Vec3(k.color.r, k.color.g, k.color.b); });
    const float a = EvaluateKeys(alphaKeys, t, mode, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
    return {rgb.x, rgb.y, rgb.z, a};
}

// Keys are compared in stored order, so the same keys listed differently are unequal.
bool Gradient::operator==(const Gradient& o) const {
    if (mode != o.mode || colorKeys.size() != o.colorKeys.size() || alphaKeys.size() != o.alphaKeys.size())
        return false;
    for (size_t i = 0; i < colorKeys.size(); ++i)
        if (!(colorKeys[i].color == o.colorKeys[i].color) || colorKeys[i].time != o.colorKeys[i].time) return false;
    for (size_t i = 0; i < alphaKeys.size(); ++i)
        if (alphaKeys[i].alpha != o.alphaKeys[i].alpha || alphaKeys[i].time != o.alphaKeys[i].time) return false;
    return true;
}

} // namespace engine

#pragma once
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/io/FieldVisitor.h"

namespace engine {

enum class FogMode { Linear = 0, Exponential = 1, ExponentialSquared = 2 };

// Scene lighting settings: ambient light and fog. The renderer uses the first enabled one on an
// active object (a scene places one, usually on its managers), or these defaults without one.
// Colours are sRGB. Fog blends towards fogColor by view distance: linearly between
// fogStartDistance and fogEndDistance, or exp(-density x d) / exp(-(density x d)^2).
class RenderSettings final : public Component {
public:
    static constexpr std::string_view RegisteredName = "RenderSettings";
    Color ambientLight{0.4f, 0.4f, 0.45f, 1};
    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogDensity = 0.01f;
    float fogStartDistance = 0;
    float fogEndDistance = 300;

    static RenderSettings* Active();

    // Tell the Renderer that the set of enabled settings changed.
    void Enabled() override;
    void Disabled() override;

    void Fields(FieldVisitor& f) override {
        f("ambientLight", ambientLight);
        f("fog", fog);
        f("fogMode", fogMode);
        f("fogColor", fogColor);
        f("fogDensity", fogDensity);
        f("fogStartDistance", fogStartDistance);
        f("fogEndDistance", fogEndDistance);
    }
};

} // namespace engine

#pragma once
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/io/FieldVisitor.h"

namespace engine {

enum class LightType { Directional = 0 };

// A directional light shining along the object's forward (+Z). The renderer uses the first
// enabled one (one directional light per frame, no shadows). colour is sRGB.
class Light final : public Component {
public:
    static constexpr std::string_view RegisteredName = "Light";
    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1;

    Vec3 Direction() const;
    static Light* Main();

    // Tell the Renderer that the set of enabled lights changed.
    void Enabled() override;
    void Disabled() override;

    void Fields(FieldVisitor& f) override {
        f("type", type);
        f("color", color);
        f("intensity", intensity);
    }
};

} // namespace engine

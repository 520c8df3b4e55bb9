#pragma once
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Showcase {

// A press that shows: every click of `button` lights `image` in `flashColor` and fades it back to
// its own colour over `duration` seconds of real time (the haptics panel's PLAY, whose vibration
// a desktop cannot show).
class ClickFlash final : public engine::Component {
public:
    static constexpr std::string_view RegisteredName = "ClickFlash";
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Image> image;
    engine::Color flashColor{1, 1, 1, 1};
    float duration = 0.35f;

    void Flash();
    bool Flashing() const { return flashing_; }

    void Started() override;
    void Tick(float dt) override;
    void Destroyed() override;
    void Fields(engine::FieldVisitor& f) override;
    void Validate(engine::ValidationContext& context) override;

private:
    engine::Color rest_{1, 1, 1, 1};
    bool flashing_ = false;
    float time_ = 0;
};

} // namespace Showcase

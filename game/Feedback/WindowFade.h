#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace Feedback {

// A short transition into a window: every time the window above it shows, the image's alpha runs
// from fromAlpha to toAlpha over `duration` seconds (the result's dim starts dark and clears to
// its resting shade, so the change to the result is a fade instead of a hard cut). Nothing waits
// for it: the window is shown and working from the first frame.
class WindowFade final : public engine::Component {
public:
    static constexpr std::string_view RegisteredName = "WindowFade";
    engine::Ref<engine::Image> image;
    float fromAlpha = 1.0f;
    float toAlpha = 0.0f;
    float duration = 0.3f;

    void WindowShowHandler(bool show);

    void Created() override;
    void Tick(float dt) override;
    void Fields(engine::FieldVisitor& f) override;
    void Validate(engine::ValidationContext& context) override;

private:
    void SetAlpha(float alpha);
    bool fading_ = false;
    float time_ = 0;
};

} // namespace Feedback

/*
 * Fades an image's alpha, restarted by the parent window's onShow and advanced by Tick while
 * fading_ is set.
 */
#include "Feedback/WindowFade.h"

#include "Feedback/ShowFeedback.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/io/FieldVisitor.h"
#include "engine/io/ValidationContext.h"

namespace Feedback {

void WindowFade::Fields(engine::FieldVisitor& f) {
    f("image", image);
    f("fromAlpha", fromAlpha);
    f("toAlpha", toAlpha);
    f("duration", duration);
}

void WindowFade::Validate(engine::ValidationContext& context) {
    if (!image) context.Error("image", "no image set");
}

void WindowFade::Created() { FollowParentWindow(*this, &WindowFade::WindowShowHandler); }

void WindowFade::WindowShowHandler(bool show) {
    // Hiding the window, or a duration of zero or less, skips the fade and puts the image straight
    // at toAlpha.
    fading_ = show && duration > 0;
    time_ = 0;
    SetAlpha(fading_ ? fromAlpha : toAlpha);
}

void WindowFade::Tick(float dt) {
    if (!fading_) return;
    time_ += dt;
    // With the defaults, 0.15 seconds in gives t = 0.5 and alpha 0.5; the clamp stops a long frame
    // from overshooting.
    const float t = engine::Clamp01(time_ / duration);
    SetAlpha(fromAlpha + (toAlpha - fromAlpha) * t);
    if (t >= 1) fading_ = false;
}

void WindowFade::SetAlpha(float alpha) {
    if (auto* i = image.Get()) {
        engine::Color c = i->GetColor();
        c.a = alpha;
        i->SetColor(c);
    }
}

} // namespace Feedback

/*
 * Lights an image on a button click and fades it back. Started stores the resting colour and
 * subscribes, Flash restarts the clock, and Tick blends until the duration has passed.
 */
#include "Showcase/ClickFlash.h"

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/io/FieldVisitor.h"
#include "engine/io/ValidationContext.h"

namespace Showcase {

void ClickFlash::Fields(engine::FieldVisitor& f) {
    f("button", button);
    f("image", image);
    f("flashColor", flashColor);
    f("duration", duration);
}

void ClickFlash::Validate(engine::ValidationContext& context) {
    if (!button) context.Error("button", "no button set");
    if (!image) context.Error("image", "no image set");
}

void ClickFlash::Started() {
    // Read once here and not at each click, so a click during a fade cannot make a half-faded
    // colour the resting one.
    if (auto* i = image.Get()) rest_ = i->GetColor();
    if (auto* b = button.Get()) b->onClick.Add(this, &ClickFlash::Flash);
}

void ClickFlash::Destroyed() {
    if (auto* b = button.Get()) b->onClick.Remove(this, &ClickFlash::Flash);
}

void ClickFlash::Flash() {
    flashing_ = true;
    time_ = 0;
    if (auto* i = image.Get()) i->SetColor(flashColor);
}

void ClickFlash::Tick(float) {
    if (!flashing_) return;
    time_ += engine::Time::UnscaledDeltaTime();
    // With a duration of 0.35, 0.07 s gives t = 0.2; a duration of 0 or less ends the flash on the
    // next Tick.
    const float t = duration > 0 ? engine::Clamp01(time_ / duration) : 1.0f;
    // Cleared before the colour is set, so the last step writes rest_ exactly.
    if (t >= 1) flashing_ = false;
    if (auto* i = image.Get())
        i->SetColor(flashing_ ? engine::Color(flashColor.ToVec4() + (rest_.ToVec4() - flashColor.ToVec4()) * t)
                              : rest_);
}

} // namespace Showcase

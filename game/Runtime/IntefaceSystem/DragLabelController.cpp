/*
 * Slides a finger rectangle back and forth while the menu window is shown. Created subscribes to
 * the window and derives the loop constants; showing or hiding then enables or disables the
 * component, Enabled rewinds the time, and Tick turns the time into a progress for Evaluate.
 */
#include "Runtime/IntefaceSystem/DragLabelController.h"

#include "Game/Window_Menu.h"
#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/io/FieldVisitor.h"
#include "engine/io/ValidationContext.h"

namespace Bladeway::Runtime::IntefaceSystem {

void DragLabelController::Fields(engine::FieldVisitor& f) {
    f("finger", finger);
    f("loopDuration", loopDuration);
    f("minPosition", minPosition);
    f("maxPosition", maxPosition);
}

void DragLabelController::Validate(engine::ValidationContext& context) {
    if (!finger) context.Error("finger", "no rectangle set");
    // Written as a negation so that NaN is rejected too.
    if (!(loopDuration > 0)) context.Error("loopDuration", "must be > 0");
}

void DragLabelController::Created() {
    if (auto* menu = GetComponentInParent<Window_Menu>())
        menu->onShow.Add(this, &DragLabelController::WindowShowHandler);
    else engine::ContentError(*this, "no Window_Menu among its parents");
    // Computed once, so a later change to loopDuration does not reach halfLoop or oneDiv.
    halfLoop = loopDuration * 0.5f;
    // A loop that is not positive (reported by Validate) would divide by zero: the finger then rests.
    oneDiv = halfLoop > 0 ? 1.0f / halfLoop : 0.0f;
}

void DragLabelController::Enabled() { time = 0; }

void DragLabelController::WindowShowHandler(bool show) { SetEnabled(show); }

void DragLabelController::Tick(float dt) {
    if (time >= loopDuration) time = 0;
    // Holds exactly at halfLoop. With loopDuration 1, oneDiv is 2: time 0.25 gives 0.5, 0.5 gives
    // 1 and 0.75 gives 0.5 again.
    float progress = 1;
    if (time < halfLoop) progress = time * oneDiv;
    else if (time > halfLoop) progress = 1 - (time - halfLoop) * oneDiv;
    Evaluate(progress);
    // Advanced after Evaluate, so the first tick after enabling shows minPosition.
    time += dt;
}

void DragLabelController::Evaluate(float progress) {
    if (auto* rect = finger.Get()) {
        const float t = engine::Clamp01(progress);
        rect->anchoredPosition = minPosition + (maxPosition - minPosition) * t;
    }
}

} // namespace Bladeway::Runtime::IntefaceSystem

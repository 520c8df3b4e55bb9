/*
 * Switches a canvas to the opposite of a window's shown state, from creation until destruction, by
 * listening to the window's show event.
 */
#include "Feedback/HiddenWhileWindowShows.h"

#include "engine/io/FieldVisitor.h"
#include "engine/io/ValidationContext.h"

namespace Feedback {

void HiddenWhileWindowShows::Fields(engine::FieldVisitor& f) {
    f("window", window);
    f("target", target);
}

void HiddenWhileWindowShows::Validate(engine::ValidationContext& context) {
    if (!window) context.Error("window", "no window set");
    if (!target) context.Error("target", "no canvas set to hide");
}

void HiddenWhileWindowShows::Created() {
    if (auto* w = window.Get()) {
        w->onShow.Add(this, &HiddenWhileWindowShows::WindowShowHandler);
        // The event reports only later changes, so the state the window already has is applied
        // here by hand.
        WindowShowHandler(w->IsShown());
    }
}

void HiddenWhileWindowShows::Destroyed() {
    if (auto* w = window.Get()) w->onShow.Remove(this, &HiddenWhileWindowShows::WindowShowHandler);
}

void HiddenWhileWindowShows::WindowShowHandler(bool show) {
    // Touches the canvas component only; its object stays active.
    if (auto* canvas = target.Get()) canvas->SetEnabled(!show);
}

} // namespace Feedback

/*
 * Switches a window's canvas on or off and tells onShow listeners which it was. Show and Hide
 * leave state alone, so the caller keeps it in step.
 */
#include "Tarn/WindowsManager/WindowBase.h"

#include "engine/io/FieldVisitor.h"
#include "engine/io/ValidationContext.h"

namespace Tarn::WindowsManager {

void WindowBase::Fields(engine::FieldVisitor& f) {
    f("windowCanvas", windowCanvas);
    f("state", state);
    f("window", window);
}

void WindowBase::Validate(engine::ValidationContext& context) {
    if (!windowCanvas) context.Error("windowCanvas", "no canvas set");
}

void WindowBase::Show() {
    if (auto* canvas = windowCanvas.Get()) canvas->SetEnabled(true);
    // Raised after the canvas has changed, and also when no canvas is set.
    if (onShow.HasListeners()) onShow.Raise(true);
}

void WindowBase::Hide() {
    if (auto* canvas = windowCanvas.Get()) canvas->SetEnabled(false);
    if (onShow.HasListeners()) onShow.Raise(false);
}

void WindowBase::SetUp(bool) {}

bool WindowBase::IsShown() const {
    auto* canvas = windowCanvas.Get();
    return canvas && canvas->IsEnabled();
}

void WindowBase::Started() { StartUp(); }

// Calls the virtual methods, so a derived window's own Show or Hide also runs at start-up.
void WindowBase::StartUp() {
    if (state == WindowStates::disabled) Hide();
    else Show();
}

} // namespace Tarn::WindowsManager

/*
 * Opens and closes windows by identifier, using each window's state to tell whether anything has
 * to change. Several entries may share an identifier and are then handled together, in list order;
 * empty slots are skipped.
 */
#include "Tarn/WindowsManager/WindowManager.h"

#include "engine/io/ValidationContext.h"

namespace Tarn::WindowsManager {

void WindowManager::Validate(engine::ValidationContext& context) {
    if (_windows.empty()) context.Error("_windows", "lists no window");
    for (size_t i = 0; i < _windows.size(); ++i)
        if (!_windows[i]) context.Error("_windows[" + std::to_string(i) + "]", "the slot is empty");
}

void WindowManager::Show(Windows window, bool additive) {
    const auto windows = _windows; // a window's handler may not change the list, but be safe
    for (auto& ref : windows) {
        WindowBase* w = ref.Get();
        if (!w) continue;
        if (w->window == window) {
            // A window already enabled is left alone, so asking twice does not raise onShow twice.
            if (w->state == WindowStates::disabled) {
                // State is set before the call, so a handler that reads it sees the new value.
                w->state = WindowStates::enabled;
                w->Show();
            }
        } else if (!additive && w->state == WindowStates::enabled) {
            w->state = WindowStates::disabled;
            w->Hide();
        }
    }
}

void WindowManager::Hide(Windows window) {
    const auto windows = _windows;
    for (auto& ref : windows) {
        WindowBase* w = ref.Get();
        if (w && w->window == window && w->state == WindowStates::enabled) {
            w->state = WindowStates::disabled;
            w->Hide();
        }
    }
}

// Applies the stored states without comparing, so onShow can be raised for windows that do not
// change.
void WindowManager::SetUp() {
    const auto windows = _windows;
    for (auto& ref : windows) {
        WindowBase* w = ref.Get();
        if (!w) continue;
        if (w->state == WindowStates::disabled) w->Hide();
        else w->Show();
    }
}

// Passes the value on to matching windows, shown or hidden; WindowBase itself ignores it.
void WindowManager::SetUp(Windows window, bool value) {
    const auto windows = _windows;
    for (auto& ref : windows)
        if (WindowBase* w = ref.Get(); w && w->window == window) w->SetUp(value);
}

} // namespace Tarn::WindowsManager

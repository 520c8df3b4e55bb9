#pragma once
#include <cstdint>
#include <map>
#include <optional>

#include "engine/platform/RawPointerEvent.h"

namespace engine {

// Turns a window backend's mouse and finger reports into raw pointer events: mouse buttons become
// ids -1 (left), -2 (right), -3 (middle); fingers get the lowest free id 0.. for as long as they
// touch; positions are flipped to pixels from the bottom-left corner. Mouse reports that the
// platform synthesised from a touch are dropped, so one finger never also counts as a mouse.
// Free of any windowing library so the rules are testable without a window.
class PointerTranslator {
public:
    enum class MouseButton { Left, Right, Middle };

    void SetScreenSize(float width, float height) { width_ = width; height_ = height; }

    // Window coordinates: pixels from the top-left corner.
    std::optional<RawPointerEvent> MouseButtonEvent(MouseButton button, bool down, float x, float y, bool fromTouch);
    // A mouse move gives one event for the left-button pointer (hover) and one per other held button.
    std::vector<RawPointerEvent> MouseMotion(float x, float y, bool fromTouch);
    std::optional<RawPointerEvent> MouseWheel(float dx, float dy, bool fromTouch);
    // Finger reports: fingerId as the platform numbers it; x, y normalised 0..1 from the top-left.
    enum class FingerAction { Down, Up, Move };
    std::optional<RawPointerEvent> Finger(int64_t fingerId, FingerAction action, float x, float y);

private:
    Vec2 FromWindow(float x, float y) const { return {x, height_ - y}; }
    float width_ = 1080, height_ = 1920;
    Vec2 mouse_{0, 0};
    bool rightHeld_ = false, middleHeld_ = false;
    std::map<int64_t, int> fingers_; // platform finger id -> pointer id
};

} // namespace engine

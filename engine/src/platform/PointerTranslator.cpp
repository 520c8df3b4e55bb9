/*
 * Keeps the state that a single window report lacks: the last mouse position, whether the right
 * and middle buttons are held, and the pointer id of each touching finger. Reports update this
 * state and later ones read it back. The screen size must be set before a report arrives, since
 * positions are computed from it at once.
 */
#include "platform/PointerTranslator.h"

#include <vector>

#include "engine/platform/Input.h"

namespace engine {

std::optional<RawPointerEvent> PointerTranslator::MouseButtonEvent(MouseButton button, bool down, float x, float y,
                                                                   bool fromTouch) {
    if (fromTouch) return std::nullopt;
    RawPointerEvent e;
    e.type = down ? RawPointerEvent::Type::Down : RawPointerEvent::Type::Up;
    // Remembered because a wheel report brings no position. With a height of 1920, y = 100 becomes
    // 1820.
    e.position = mouse_ = FromWindow(x, y);
    switch (button) {
    case MouseButton::Left: e.pointerId = kMouseLeft; break;
    case MouseButton::Right: e.pointerId = kMouseRight; rightHeld_ = down; break;
    case MouseButton::Middle: e.pointerId = kMouseMiddle; middleHeld_ = down; break;
    }
    return e;
}

std::vector<RawPointerEvent> PointerTranslator::MouseMotion(float x, float y, bool fromTouch) {
    std::vector<RawPointerEvent> out;
    if (fromTouch) return out;
    mouse_ = FromWindow(x, y);
    RawPointerEvent e;
    e.type = RawPointerEvent::Type::Move;
    e.position = mouse_;
    // Sent whether or not the left button is held, so that button needs no held flag.
    e.pointerId = kMouseLeft;
    out.push_back(e);
    if (rightHeld_) { e.pointerId = kMouseRight; out.push_back(e); }
    if (middleHeld_) { e.pointerId = kMouseMiddle; out.push_back(e); }
    return out;
}

std::optional<RawPointerEvent> PointerTranslator::MouseWheel(float dx, float dy, bool fromTouch) {
    if (fromTouch) return std::nullopt;
    RawPointerEvent e;
    e.type = RawPointerEvent::Type::Scroll;
    e.pointerId = kMouseLeft;
    e.position = mouse_;
    e.scroll = {dx, dy};
    return e;
}

std::optional<RawPointerEvent> PointerTranslator::Finger(int64_t fingerId, FingerAction action, float x, float y) {
    RawPointerEvent e;
    // Scaled to pixels first, then flipped: y = 0.25 at height 1920 is 480 from the top and 1440
    // from the bottom.
    e.position = FromWindow(x * width_, y * height_);
    auto it = fingers_.find(fingerId);
    if (action == FingerAction::Down) {
        if (it != fingers_.end()) return std::nullopt; // a repeated down of a finger already known
        int id = 0;
        // Counts up from 0 until no touching finger has the id: with 0 and 2 in use, the new
        // finger gets 1.
        for (bool taken = true; taken; ++id) {
            taken = false;
            for (auto& [f, p] : fingers_)
                if (p == id) { taken = true; break; }
            if (!taken) break;
        }
        fingers_[fingerId] = id;
        e.pointerId = id;
        e.type = RawPointerEvent::Type::Down;
        return e;
    }
    if (it == fingers_.end()) return std::nullopt; // a finger that went down before we watched
    e.pointerId = it->second;
    e.type = action == FingerAction::Up ? RawPointerEvent::Type::Up : RawPointerEvent::Type::Move;
    // Erased only after the id was read through the iterator; this frees the id for a later
    // finger.
    if (action == FingerAction::Up) fingers_.erase(it);
    return e;
}

} // namespace engine

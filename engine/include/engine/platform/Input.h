#pragma once
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"

namespace engine {

// Keys the game and the program use; the platform backends map their own codes onto these.
enum class Key { Unknown, Escape, Back, Space, Return, F3, Left, Right, Up, Down };

// Polled input state of the current frame, fed by the platform backend (window or headless).
// Named buttons: "Cancel" is Escape on desktop and Back on phones.
class Input final : public EngineSystem {
public:
    // Polling for game code, on the current engine.
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetButtonDown(std::string_view button);
    static bool GetButton(std::string_view button);

    // Fed by the backend, before the frame's input phase.
    void KeyEvent(Key key, bool down);
    bool IsDown(Key key) const { return down_.count(key) != 0; }
    bool WentDown(Key key) const { return pressedThisFrame_.count(key) != 0; }
    bool ButtonDown(std::string_view button) const;
    bool Button(std::string_view button) const;

    bool RunsIn(FramePhase phase) const override { return phase == FramePhase::EndOfFrame; }
    // Clears the "this frame" sets at the end of each frame.
    void Run(FramePhase, float) override { pressedThisFrame_.clear(); }

private:
    std::unordered_set<Key> down_;
    std::unordered_set<Key> pressedThisFrame_;
};

} // namespace engine

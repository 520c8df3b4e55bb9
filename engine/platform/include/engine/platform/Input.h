#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/platform/RawPointerEvent.h"

namespace engine {

// Keys the game and the program use; the platform backends map their own codes onto these.
enum class Key { Unknown, Escape, Back, Space, Return, F3, F5, Left, Right, Up, Down, Backspace, Tab, Delete };

// The name of a key as input scripts write it ("Escape"); "Unknown" for Key::Unknown.
const char* KeyName(Key key);
// The key of a name written by KeyName; Key::Unknown when there is none.
Key KeyFromName(std::string_view name);

// Mouse buttons as pointer ids (touches are 0..).
inline constexpr int kMouseLeft = -1;
inline constexpr int kMouseRight = -2;
inline constexpr int kMouseMiddle = -3;

// Polled input state of the current frame, fed by the platform backend (window, headless replay).
// Named buttons: "Cancel" is Escape on desktop and Back on phones; "Submit" is Return or Space.
//
// Pointer events fed during a frame wait in a queue that the pointer event system takes in the
// next frame's input phase; polling state (position, pressed this frame) changes as they are fed.
// A press fed while a modal platform window shows (PlatformWindows) belongs to that window and is
// not a press for polling: neither held nor pressed this frame.
class Input final : public EngineSystem {
public:
    static constexpr std::string_view OwningModule = "platform";
    // ---- polling for game code, on the current engine ----
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetButtonDown(std::string_view button);
    static bool GetButton(std::string_view button);
    // The last position of any pointer (mouse or touch), pixels from the bottom-left corner.
    static Vec2 PointerPosition();
    // A pointer (touch id or mouse button id) held / pressed this frame / released this frame.
    static bool GetPointer(int pointerId);
    static bool GetPointerDown(int pointerId);
    static bool GetPointerUp(int pointerId);
    // Any pointer pressed this frame (a tap or a click).
    static bool AnyPointerDown();
    static int TouchCount();
    // The screen (window or headless virtual screen) in pixels.
    static Vec2 ScreenSize();

    // ---- fed by the backend ----
    void KeyEvent(Key key, bool down);
    void PointerEvent(const RawPointerEvent& event);
    // Typed text (UTF-8) for focused input fields.
    void TextEvent(const std::string& utf8);
    void SetScreenSize(Vec2 pixels) { screen_ = pixels; }

    // Watches every key, pointer and text event as it is fed (the input recorder).
    struct Observed {
        enum class Kind { Pointer, Key, Text } kind = Kind::Pointer;
        RawPointerEvent pointer;
        Key key = Key::Unknown;
        bool down = false;
        std::string text;
    };
    void SetObserver(std::function<void(const Observed&)> observer) { observer_ = std::move(observer); }
    // While a script is replayed the live backend's events are ignored; Inject feeds the script's.
    void BlockLiveInput(bool blocked) { liveBlocked_ = blocked; }
    void Inject(const Observed& event);

    // ---- state ----
    bool IsDown(Key key) const { return down_.count(key) != 0; }
    bool WentDown(Key key) const { return pressedThisFrame_.count(key) != 0; }
    bool ButtonDown(std::string_view button) const;
    bool Button(std::string_view button) const;
    Vec2 LastPointerPosition() const { return pointerPosition_; }
    bool PointerHeld(int id) const { return heldPointers_.count(id) != 0; }
    bool PointerWentDown(int id) const { return pointersDownThisFrame_.count(id) != 0; }
    bool PointerWentUp(int id) const { return pointersUpThisFrame_.count(id) != 0; }
    bool AnyPointerWentDown() const { return !pointersDownThisFrame_.empty(); }
    int HeldTouches() const;
    Vec2 Screen() const { return screen_; }

    // Pointer events and text fed since the last take, in order (the pointer event system).
    std::vector<RawPointerEvent> TakePointerEvents();
    std::string TakeText();

    bool RunsIn(FramePhase phase) const override { return phase == FramePhase::EndOfFrame; }
    // Clears the "this frame" sets at the end of each frame.
    void Run(FramePhase, float) override;

private:
    std::unordered_set<Key> down_;
    std::unordered_set<Key> pressedThisFrame_;
    std::unordered_set<int> heldPointers_;
    std::unordered_set<int> pointersDownThisFrame_;
    std::unordered_set<int> pointersUpThisFrame_;
    std::vector<RawPointerEvent> pointerQueue_;
    std::string text_;
    Vec2 pointerPosition_{0, 0};
    Vec2 screen_{1080, 1920};
    std::function<void(const Observed&)> observer_;
    bool liveBlocked_ = false;
    bool injecting_ = false;
};

} // namespace engine

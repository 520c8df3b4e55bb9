/*
 * Gathers key, pointer and text events, live or replayed, and offers them in two ways: as polled
 * state (held now, pressed or released this frame) and as stores that a reader empties with
 * TakePointerEvents and TakeText. Live and injected events pass through the same three handlers,
 * which update the state and then tell the observer. Presses and releases last until the next Run
 * clears them, while held keys, held pointers and untaken events survive it. The static functions
 * read the Input of the current engine.
 */
#include "engine/platform/Input.h"

#include <array>

#include "engine/core/Engine.h"
#include "engine/platform/PlatformWindows.h"

namespace engine {
namespace {
// Null without an engine or without an Input system on it; the static accessors then answer false,
// zero or a default size.
Input* Current() {
    Engine* e = Engine::TryCurrent();
    return e ? e->FindSystem<Input>() : nullptr;
}

// Input scripts store these names, so renaming one makes older recordings unreadable. The array
// size must match the entries: a spare slot would hold a null name, which KeyFromName would
// compare against.
constexpr std::array<std::pair<Key, const char*>, 14> kKeyNames{{
    {Key::Unknown, "Unknown"},
    {Key::Escape, "Escape"},
    {Key::Back, "Back"},
    {Key::Space, "Space"},
    {Key::Return, "Return"},
    {Key::F3, "F3"},
    {Key::F5, "F5"},
    {Key::Left, "Left"},
    {Key::Right, "Right"},
    {Key::Up, "Up"},
    {Key::Down, "Down"},
    {Key::Backspace, "Backspace"},
    {Key::Tab, "Tab"},
    {Key::Delete, "Delete"},
}};
} // namespace

const char* KeyName(Key key) {
    for (auto& [k, n] : kKeyNames)
        if (k == key) return n;
    return "Unknown";
}

Key KeyFromName(std::string_view name) {
    for (auto& [k, n] : kKeyNames)
        if (name == n) return k;
    return Key::Unknown;
}

bool Input::GetKey(Key key) {
    auto* i = Current();
    return i && i->IsDown(key);
}
bool Input::GetKeyDown(Key key) {
    auto* i = Current();
    return i && i->WentDown(key);
}
bool Input::GetButtonDown(std::string_view b) {
    auto* i = Current();
    return i && i->ButtonDown(b);
}
bool Input::GetButton(std::string_view b) {
    auto* i = Current();
    return i && i->Button(b);
}
Vec2 Input::PointerPosition() {
    auto* i = Current();
    return i ? i->LastPointerPosition() : Vec2(0, 0);
}
bool Input::GetPointer(int id) {
    auto* i = Current();
    return i && i->PointerHeld(id);
}
bool Input::GetPointerDown(int id) {
    auto* i = Current();
    return i && i->PointerWentDown(id);
}
bool Input::GetPointerUp(int id) {
    auto* i = Current();
    return i && i->PointerWentUp(id);
}
bool Input::AnyPointerDown() {
    auto* i = Current();
    return i && i->AnyPointerWentDown();
}
int Input::TouchCount() {
    auto* i = Current();
    return i ? i->HeldTouches() : 0;
}
Vec2 Input::ScreenSize() {
    auto* i = Current();
    return i ? i->Screen() : Vec2(1080, 1920);
}

void Input::Inject(const Observed& e) {
    // Lets the event through while liveBlocked_ turns away live input, so a replay is not mixed
    // with what the player does.
    injecting_ = true;
    switch (e.kind) {
    case Observed::Kind::Pointer: PointerEvent(e.pointer); break;
    case Observed::Kind::Key: KeyEvent(e.key, e.down); break;
    case Observed::Kind::Text: TextEvent(e.text); break;
    }
    injecting_ = false;
}

void Input::KeyEvent(Key key, bool down) {
    if (liveBlocked_ && !injecting_) return;
    if (down) {
        // A down for a key already held is a repeat, not a new press. A key pressed and released
        // within one frame stays in this set, so polling still sees the tap although the key is no
        // longer held.
        if (!down_.count(key)) pressedThisFrame_.insert(key);
        down_.insert(key);
    } else {
        down_.erase(key);
    }
    if (observer_) {
        Observed o;
        o.kind = Observed::Kind::Key;
        o.key = key;
        o.down = down;
        observer_(o);
    }
}

void Input::PointerEvent(const RawPointerEvent& e) {
    if (liveBlocked_ && !injecting_) return;
    switch (e.type) {
    case RawPointerEvent::Type::Down:
        // A press on a modal platform window is the window's: the game's polling never sees it (the
        // pointer event system routes it into the window alone). Releases still release.
        if (PlatformWindows::CurrentModalWindow()) break;
        if (!heldPointers_.count(e.pointerId)) pointersDownThisFrame_.insert(e.pointerId);
        heldPointers_.insert(e.pointerId);
        break;
    case RawPointerEvent::Type::Up:
        // Only a pointer known to be held counts as released. After a press on a modal window
        // erase finds nothing, so the game sees no release either, while a pointer held since
        // before the window opened is let go normally.
        if (heldPointers_.erase(e.pointerId)) pointersUpThisFrame_.insert(e.pointerId);
        break;
    default: break;
    }
    // Presses on a modal window get here too: they skip only the polled sets and must still be
    // queued for the window to receive them.
    pointerPosition_ = e.position;
    pointerQueue_.push_back(e);
    if (observer_) {
        Observed o;
        o.kind = Observed::Kind::Pointer;
        o.pointer = e;
        observer_(o);
    }
}

void Input::TextEvent(const std::string& utf8) {
    if (liveBlocked_ && !injecting_) return;
    text_ += utf8;
    if (observer_) {
        Observed o;
        o.kind = Observed::Kind::Text;
        o.text = utf8;
        observer_(o);
    }
}

int Input::HeldTouches() const {
    int n = 0;
    // Mouse buttons have negative ids: with -1, 0 and 1 held, the answer is 2.
    for (int id : heldPointers_)
        if (id >= 0) ++n;
    return n;
}

std::vector<RawPointerEvent> Input::TakePointerEvents() {
    std::vector<RawPointerEvent> out;
    // The swap leaves the queue empty, so each event is handed out once. Run does not empty it.
    out.swap(pointerQueue_);
    return out;
}

std::string Input::TakeText() {
    std::string out;
    out.swap(text_);
    return out;
}

// Has to come after the game has polled a frame and before the next frame's events arrive. Run any
// later, it would wipe presses nobody has read; left out, one press would read as new in every
// frame.
void Input::Run(FramePhase, float) {
    pressedThisFrame_.clear();
    pointersDownThisFrame_.clear();
    pointersUpThisFrame_.clear();
}

bool Input::ButtonDown(std::string_view button) const {
    if (button == "Cancel") return WentDown(Key::Escape) || WentDown(Key::Back);
    if (button == "Submit") return WentDown(Key::Return) || WentDown(Key::Space);
    return false;
}

bool Input::Button(std::string_view button) const {
    if (button == "Cancel") return IsDown(Key::Escape) || IsDown(Key::Back);
    if (button == "Submit") return IsDown(Key::Return) || IsDown(Key::Space);
    return false;
}

} // namespace engine

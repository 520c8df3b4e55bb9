/*
 * Answers key and button queries for the current engine's Input, and false when the engine has
 * none. A button is a name matched exactly to a pair of keys, either of which counts; other names
 * answer false.
 */
#include "engine/platform/Input.h"

#include "engine/core/Engine.h"

namespace engine {
namespace {
Input* Current() { return Engine::Current().GetSystem<Input>(); }
} // namespace

bool Input::GetKey(Key key) { auto* i = Current(); return i && i->IsDown(key); }
bool Input::GetKeyDown(Key key) { auto* i = Current(); return i && i->WentDown(key); }
bool Input::GetButtonDown(std::string_view b) { auto* i = Current(); return i && i->ButtonDown(b); }
bool Input::GetButton(std::string_view b) { auto* i = Current(); return i && i->Button(b); }

void Input::KeyEvent(Key key, bool down) {
    if (down) {
        // Tested before the insert below, so a repeated down of a held key is no new press.
        if (!down_.count(key)) pressedThisFrame_.insert(key);
        down_.insert(key);
    } else {
        // pressedThisFrame_ is left alone, so a quick tap stays recorded as a press after its
        // release.
        down_.erase(key);
    }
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

/*
 * Edits a line of text from typed characters and keys while the field holds focus. A click
 * activates it, AppendTyped and KeyPressed change the text, and Return or disabling ends the edit.
 * Each change stores the text, updates the Text component and then raises onValueChanged, so
 * listeners find both already current. The text is kept as UTF-8 but edited as code points, so
 * limits and Backspace count those rather than bytes.
 */
#include "engine/ui/InputField.h"

#include "engine/io/FieldVisitor.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {
std::u32string ToU32(const std::string& s) {
    std::u32string out;
    for (uint32_t cp : DecodeUtf8(s)) out.push_back(static_cast<char32_t>(cp));
    return out;
}
std::string ToUtf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) out += EncodeUtf8(static_cast<uint32_t>(c));
    return out;
}
} // namespace

// Judges cp against the text accepted so far, so callers must append before asking about the next
// one: as a decimal, "-1.5.2" comes out as "-1.52". A limit of 0 or less means no limit.
// Unfinished input such as a lone "-" passes.
bool InputField::Accepts(uint32_t cp, const std::u32string& cur) const {
    if (cp < 0x20 || cp == 0x7f) return false;
    if (characterLimit > 0 && cur.size() >= static_cast<size_t>(characterLimit)) return false;
    switch (contentType) {
    case ContentType::Standard: return true;
    case ContentType::IntegerNumber: return (cp >= '0' && cp <= '9') || (cp == '-' && cur.empty());
    case ContentType::DecimalNumber:
        if (cp >= '0' && cp <= '9') return true;
        if (cp == '-') return cur.empty();
        if (cp == '.') return cur.find(U'.') == std::u32string::npos;
        return false;
    }
    return false;
}

void InputField::SetText(const std::string& value) {
    std::u32string filtered;
    for (uint32_t cp : DecodeUtf8(value))
        if (Accepts(cp, filtered)) filtered.push_back(static_cast<char32_t>(cp));
    std::string next = ToUtf8(filtered);
    // An unchanged result raises no event, so a listener may set the same text again without
    // looping.
    if (next == text) return;
    text = std::move(next);
    ShowText();
    onValueChanged.Raise(text);
}

void InputField::ActivateInputField() {
    if (!IsInteractable() || focused_) return;
    // Set before the selection changes, so a call back into this method returns at the guard.
    focused_ = true;
    if (EventSystem* es = EventSystem::Current()) es->SetSelectedGameObject(&Owner());
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    focused_ = false;
    // Clears the selection only if it is still this field; otherwise focus that has moved to
    // another object would be lost.
    if (EventSystem* es = EventSystem::Current(); es && es->CurrentSelectedGameObject() == &Owner())
        es->SetSelectedGameObject(nullptr);
    onEndEdit.Raise(text);
}

void InputField::AppendTyped(const std::string& utf8) {
    if (!focused_) return;
    std::u32string cur = ToU32(text);
    bool changed = false;
    for (uint32_t cp : DecodeUtf8(utf8)) {
        if (!Accepts(cp, cur)) continue;
        cur.push_back(static_cast<char32_t>(cp));
        changed = true;
    }
    if (!changed) return;
    text = ToUtf8(cur);
    ShowText();
    onValueChanged.Raise(text);
}

void InputField::KeyPressed(Key key) {
    if (!focused_) return;
    if (key == Key::Return) {
        DeactivateInputField();
    } else if (key == Key::Backspace) {
        std::u32string cur = ToU32(text);
        if (cur.empty()) return;
        // Removes one code point, so a letter followed by a combining accent loses just the
        // accent.
        cur.pop_back();
        text = ToUtf8(cur);
        ShowText();
        onValueChanged.Raise(text);
    }
}

void InputField::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    ActivateInputField();
}

void InputField::Disabled() {
    Selectable::Disabled();
    // Keeps a disabled field from holding focus; onEndEdit is raised if an edit was running.
    DeactivateInputField();
}

void InputField::ShowText() {
    if (Text* t = textComponent.Get()) t->SetText(text);
}

void InputField::Fields(FieldVisitor& f) {
    Selectable::Fields(f);
    f("text", text);
    f("contentType", contentType);
    f("characterLimit", characterLimit);
    f("textComponent", textComponent);
}

} // namespace engine

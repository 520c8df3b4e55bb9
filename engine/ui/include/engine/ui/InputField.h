#pragma once
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/platform/Input.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Text;

// An editable text field. A click focuses it; typed text is appended (filtered by the content
// type), Backspace deletes the last character; Return, a click elsewhere or losing focus ends the
// edit and raises onEndEdit(text). The text is shown in textComponent.
class InputField final : public Selectable, public IPointerClickHandler {
public:
    static constexpr std::string_view RegisteredName = "InputField";
    enum class ContentType { Standard = 0, IntegerNumber = 2, DecimalNumber = 3 };

    std::string text;
    ContentType contentType = ContentType::Standard;
    int32_t characterLimit = 0; // 0: no limit
    Ref<Text> textComponent;
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& GetText() const { return text; }
    // Sets the text (filtered) and raises onValueChanged when it changed.
    void SetText(const std::string& value);
    bool IsFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    // Typed text and keys while focused (the UI system calls these).
    void AppendTyped(const std::string& utf8);
    void KeyPressed(Key key);

    void OnPointerClick(PointerEventData& e) override;
    void Disabled() override;
    void Fields(FieldVisitor& f) override;

private:
    bool Accepts(uint32_t codepoint, const std::u32string& current) const;
    void ShowText();
    bool focused_ = false;
};

} // namespace engine

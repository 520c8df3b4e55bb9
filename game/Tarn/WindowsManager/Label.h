#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/io/FieldVisitor.h"

namespace Tarn::WindowsManager {

// The text a window writes into one of its labels. It stands between the windows and the engine's
// text widget: the windows only set the text, the widget draws it.
class Label final : public engine::Component {
public:
    std::string text;
    void SetText(std::string value) { text = std::move(value); }
    const std::string& Text() const { return text; }
    void Fields(engine::FieldVisitor& f) override { f("text", text); }
};

} // namespace Tarn::WindowsManager

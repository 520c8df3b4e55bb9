#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Check.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Font;

// Where text sits in its rectangle.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A text label: UTF-8 text in a TrueType font (DejaVu Sans Bold unless set), a size in canvas
// units, a colour, an alignment in its rectangle, and an outline or a drop shadow. Lines break at
// '\n' and, when wrapping, at spaces. A missing font logs one warning naming it; the label then
// draws nothing.
class Text final : public Graphic {
public:
    static constexpr std::string_view RegisteredName = "Text";
    std::string text;
    std::string font = "DejaVuSans-Bold";
    int32_t fontSize = 48;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    bool wrap = true;
    // Effects drawn behind the glyphs in effectColor: outline all around, shadow offset.
    enum class Effect { None = 0, Outline = 1, Shadow = 2 };
    Effect effect = Effect::None;
    Color effectColor{0, 0, 0, 0.5f};
    Vec2 effectDistance{2, -2};

    const std::string& GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }

    // One laid-out glyph: its code point, and the pen box in canvas units from the root canvas's
    // lower-left corner (advance wide, line high).
    struct Glyph {
        uint32_t codepoint = 0;
        engine::Rect box;
        Vec2 baseline{0, 0};
    };
    // The glyphs of the current text laid out in the current rectangle; empty without a font.
    std::vector<Glyph> Layout() const;
    // The same in a given rectangle (canvas units).
    std::vector<Glyph> Layout(const engine::Rect& canvasRect) const;
    // Width and height the text needs unwrapped, canvas units.
    Vec2 PreferredSize() const;
    // The font in use (null when missing).
    const Font* LoadedFont() const;

    void Fields(FieldVisitor& f) override;

private:
    mutable std::shared_ptr<Font> font_;
    mutable std::string loadedName_;
    mutable ReportOnce reports_; // each missing font once
};

} // namespace engine

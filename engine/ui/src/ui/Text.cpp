/*
 * Lays out a label: finds its font, breaks the text into lines and places one box per code point.
 * Layout and PreferredSize share the same path, from LoadedFont through LayoutCodepoints to
 * BreakLines, so measured and placed lines agree on tabs and kerning. Only Layout wraps to a width
 * and applies the alignment. Coordinates grow upwards, so lines are placed from the top down by
 * subtracting the line height.
 */
#include "engine/ui/Text.h"

#include "engine/io/FieldVisitor.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Looks the font up only when the name differs from the one last tried. A failed lookup is
// remembered as well, and the warning is then raised again on each call.
const Font* Text::LoadedFont() const {
    if (loadedName_ != font) {
        loadedName_ = font;
        font_ = Font::Find(font);
    }
    if (!font_)
        reports_.Warning(
            *this, [&] { return "font '" + font + "' not found; the label shows nothing"; }, font);
    return font_.get();
}

namespace {
// The text's code points as laid out: a tab advances as four spaces (fonts have no glyph for it).
std::vector<uint32_t> LayoutCodepoints(const std::string& text) {
    std::vector<uint32_t> out;
    for (uint32_t cp : DecodeUtf8(text)) {
        if (cp == '\t') out.insert(out.end(), 4, ' ');
        else out.push_back(cp);
    }
    return out;
}

struct Line {
    std::vector<uint32_t> cps;
    float width = 0;
};

// Kerning counts between neighbours only, not after the last: advances 10 and 12 with kerning -1
// give 21.
float WidthOf(const Font& f, const std::vector<uint32_t>& cps, float px) {
    float w = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
        w += f.Advance(cps[i], px);
        if (i + 1 < cps.size()) w += f.Kerning(cps[i], cps[i + 1], px);
    }
    return w;
}

// Greedy line breaking: words go on the current line while it fits, and a word that does not fit
// starts a new line (a single word wider than the rect stays whole on its own line).
std::vector<Line> BreakLines(const Font& f, const std::vector<uint32_t>& cps, float px, float maxWidth, bool wrap) {
    // There is one line from the start, so even empty text measures one line high.
    std::vector<Line> lines(1);
    std::vector<uint32_t> word;
    auto flushWord = [&] {
        if (word.empty()) return;
        Line& cur = lines.back();
        const float kern = cur.cps.empty() ? 0.0f : f.Kerning(cur.cps.back(), word.front(), px);
        const float wordWidth = WidthOf(f, word, px);
        if (wrap && !cur.cps.empty() && cur.width + kern + wordWidth > maxWidth) {
            while (!cur.cps.empty() && cur.cps.back() == ' ') cur.cps.pop_back();
            cur.width = WidthOf(f, cur.cps, px);
            size_t skip = 0;
            while (skip < word.size() && word[skip] == ' ') ++skip;
            Line next;
            next.cps.assign(word.begin() + static_cast<std::ptrdiff_t>(skip), word.end());
            next.width = WidthOf(f, next.cps, px);
            lines.push_back(std::move(next));
        } else {
            cur.cps.insert(cur.cps.end(), word.begin(), word.end());
            // The kerning across the join is added here, as the word's own width does not include
            // it.
            cur.width += kern + wordWidth;
        }
        word.clear();
    };
    for (uint32_t cp : cps) {
        if (cp == '\n') {
            flushWord();
            // Each newline opens a line, so a trailing one leaves an empty last line that still
            // takes up height.
            lines.push_back({});
            continue;
        }
        // A word carries the spaces before it: "ab  cd" is flushed as "ab" and then "  cd". A run
        // of spaces therefore stays together.
        if (cp == ' ' && !word.empty() && word.back() != ' ') flushWord();
        word.push_back(cp);
    }
    flushWord();
    return lines;
}
} // namespace

std::vector<Text::Glyph> Text::Layout() const {
    auto* rt = Owner().GetComponent<RectTransform>();
    if (!rt) return {};
    return Layout(rt->CanvasRect());
}

std::vector<Text::Glyph> Text::Layout(const engine::Rect& r) const {
    std::vector<Glyph> out;
    const Font* f = LoadedFont();
    if (!f || text.empty()) return out;
    const float px = static_cast<float>(fontSize);
    const auto lines = BreakLines(*f, LayoutCodepoints(text), px, r.width, wrap);
    const float lineHeight = f->LineHeight(px) * lineSpacing;
    const float total = lineHeight * static_cast<float>(lines.size());
    // The alignment value counts row by row: 5 gives column 2 (right) and row 1 (middle).
    const int column = static_cast<int>(alignment) % 3;
    const int row = static_cast<int>(alignment) / 3;
    // The top edge of the whole block. Centred, with y 0, height 100 and a total of 40, it is 70,
    // and the block reaches down to 30.
    float top = row == 0 ? r.y + r.height : row == 1 ? r.y + (r.height + total) * 0.5f : r.y + total;
    for (const Line& line : lines) {
        float x = column == 0 ? r.x : column == 1 ? r.x + (r.width - line.width) * 0.5f : r.x + r.width - line.width;
        const float baseline = top - f->Ascent(px) * lineSpacing;
        for (size_t i = 0; i < line.cps.size(); ++i) {
            const float adv = f->Advance(line.cps[i], px);
            Glyph g;
            g.codepoint = line.cps[i];
            g.box = {x, top - lineHeight, adv, lineHeight};
            g.baseline = {x, baseline};
            out.push_back(g);
            x += adv;
            // The same sum as in WidthOf, so the last glyph ends at the width the line was aligned
            // by.
            if (i + 1 < line.cps.size()) x += f->Kerning(line.cps[i], line.cps[i + 1], px);
        }
        top -= lineHeight;
    }
    return out;
}

Vec2 Text::PreferredSize() const {
    const Font* f = LoadedFont();
    if (!f) return {0, 0};
    const float px = static_cast<float>(fontSize);
    // With wrapping off the width of 0 is not looked at, and only newlines break lines.
    const auto lines = BreakLines(*f, LayoutCodepoints(text), px, 0, false);
    float w = 0;
    for (auto& l : lines) w = std::max(w, l.width);
    return {w, f->LineHeight(px) * lineSpacing * static_cast<float>(lines.size())};
}

void Text::Fields(FieldVisitor& f) {
    Graphic::Fields(f);
    f("text", text);
    f("font", font);
    f("fontSize", fontSize);
    f("alignment", alignment);
    f("lineSpacing", lineSpacing);
    f("wrap", wrap);
    f("effect", effect);
    f("effectColor", effectColor);
    f("effectDistance", effectDistance);
}

} // namespace engine

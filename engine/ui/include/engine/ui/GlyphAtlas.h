#pragma once
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "engine/ui/Rect.h"

namespace engine {

class Font;

// One coverage texture (one byte per texel) holding every glyph the labels need, packed in
// shelves and filled on demand. The renderer uploads Pixels() again whenever Version() changed.
// When it is full it doubles its size, keeping every glyph, up to maxSize (so large screens with
// large text settle after a few frames instead of rasterising every glyph every frame); full at
// maxSize, it starts over empty. Both change Layout(): texture coordinates handed out before are
// stale, so a draw list built across the change is built again.
class GlyphAtlas {
public:
    explicit GlyphAtlas(int size = 1024, int maxSize = 4096);

    struct Glyph {
        Rect uv; // 0..1 texture coordinates, y down as the texels are stored
        int width = 0, height = 0;
        int left = 0, top = 0; // offset of the upper-left texel from the pen on the baseline, y up
    };
    // The glyph of a font at a pixel height (rounded to whole pixels), rasterised on first use.
    const Glyph& Get(const Font& font, uint32_t codepoint, float pixelHeight);

    int Size() const { return size_; }
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    uint64_t Version() const { return version_; }
    uint64_t Layout() const { return layout_; }
    size_t GlyphCount() const { return glyphs_.size(); }

private:
    void Clear();
    void Grow();
    int size_;
    int maxSize_;
    std::vector<uint8_t> pixels_;
    std::map<std::tuple<const Font*, uint32_t, int>, Glyph> glyphs_;
    int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
    uint64_t version_ = 1;
    uint64_t layout_ = 0;
};

} // namespace engine

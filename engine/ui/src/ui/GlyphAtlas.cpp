/*
 * Packs rasterized glyphs into one square single-channel texture, on shelves filled left to right
 * with a one-texel gap. Get returns a cached glyph or rasterizes and places a new one; when no
 * room is left the atlas doubles up to its limit, then clears and refills. Every change raises
 * version_, while layout_ rises only when coordinates handed out earlier stop being valid.
 */
#include "engine/ui/GlyphAtlas.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Font.h"

namespace engine {

GlyphAtlas::GlyphAtlas(int size, int maxSize)
    : size_(size), maxSize_(std::max(size, maxSize)),
      pixels_(static_cast<size_t>(size) * static_cast<size_t>(size), 0) {}

void GlyphAtlas::Clear() {
    std::fill(pixels_.begin(), pixels_.end(), uint8_t{0});
    glyphs_.clear();
    shelfX_ = shelfY_ = 1;
    shelfHeight_ = 0;
    ++version_;
    ++layout_;
}

void GlyphAtlas::Grow() {
    const int grown = std::min(maxSize_, size_ * 2);
    std::vector<uint8_t> pixels(static_cast<size_t>(grown) * static_cast<size_t>(grown), 0);
    for (int y = 0; y < size_; ++y)
        std::copy_n(pixels_.begin() + static_cast<std::ptrdiff_t>(y) * size_, size_,
                    pixels.begin() + static_cast<std::ptrdiff_t>(y) * grown);
    // The glyphs keep their texels; their texture coordinates shrink with the larger texture.
    const float ratio = static_cast<float>(size_) / static_cast<float>(grown);
    // Going from 512 to 1024, u = 0.5 becomes 0.25, which is still texel 256. The shelf position
    // stays as it was, so packing simply continues.
    for (auto& [key, g] : glyphs_) g.uv = {g.uv.x * ratio, g.uv.y * ratio, g.uv.width * ratio, g.uv.height * ratio};
    pixels_ = std::move(pixels);
    size_ = grown;
    ++version_;
    ++layout_;
}

// The returned reference is good only until a later call clears the atlas, and a Grow rewrites its
// uv.
const GlyphAtlas::Glyph& GlyphAtlas::Get(const Font& font, uint32_t cp, float pixelHeight) {
    // Sizes are rounded to whole pixels, at least 1, so 15.6 and 16.2 share one entry.
    const int px = std::max(1, static_cast<int>(std::lround(pixelHeight)));
    const auto key = std::make_tuple(&font, cp, px);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

    Font::Bitmap b = font.Rasterize(cp, static_cast<float>(px));
    // Any bitmap that passes this test fits an atlas just cleared, which is what ends the retry
    // below.
    if (b.width + 2 > size_ || b.height + 2 > size_) b = {}; // larger than the whole atlas: draw nothing
    if (shelfX_ + b.width + 1 > size_) {
        shelfX_ = 1;
        shelfY_ += shelfHeight_ + 1;
        shelfHeight_ = 0;
    }
    if (shelfY_ + b.height + 1 > size_) {
        // Full: a larger texture while the limit allows (keeping every glyph), else start over.
        if (size_ < maxSize_) Grow();
        else Clear();
        return Get(font, cp, pixelHeight);
    }
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            pixels_[static_cast<size_t>(shelfY_ + y) * static_cast<size_t>(size_) + static_cast<size_t>(shelfX_ + x)] =
                b.pixels[static_cast<size_t>(y) * static_cast<size_t>(b.width) + static_cast<size_t>(x)];
    Glyph g;
    const float s = static_cast<float>(size_);
    g.uv = {static_cast<float>(shelfX_) / s, static_cast<float>(shelfY_) / s, static_cast<float>(b.width) / s,
            static_cast<float>(b.height) / s};
    g.width = b.width;
    g.height = b.height;
    g.left = b.left;
    g.top = b.top;
    shelfX_ += b.width + 1;
    shelfHeight_ = std::max(shelfHeight_, b.height);
    ++version_;
    return glyphs_[key] = g;
}

} // namespace engine

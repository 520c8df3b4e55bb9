#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/io/Asset.h"

namespace engine {

// A TrueType font loaded from a .ttf file. Metrics are in pixels for a given pixel height.
class Font final : public Asset {
public:
    Font();
    ~Font() override;

    // Refuses a file that is not a TrueType font whose every glyph can be read ("FILE: not a font
    // that can be read: glyph 93: its points run past the end of the glyph"), so drawing text never
    // reads outside the file.
    static Result<std::shared_ptr<Font>> LoadFile(const std::string& path);
    // A font by name: the catalogue's "ttf" files first ("DejaVuSans-Bold"), then the system
    // font folder; names match ignoring case, spaces and dashes, so "DejaVu Sans Bold" works. A
    // catalogue font that cannot be read is one error naming the file, and the system's font of
    // the name is used. Null when there is none (the caller warns once).
    static std::shared_ptr<Font> Find(const std::string& name);

    float Ascent(float pixelHeight) const;
    float Descent(float pixelHeight) const; // negative: below the baseline
    float LineHeight(float pixelHeight) const;
    float Advance(uint32_t codepoint, float pixelHeight) const;
    float Kerning(uint32_t left, uint32_t right, float pixelHeight) const;
    bool HasGlyph(uint32_t codepoint) const;

    // A glyph's coverage bitmap (one byte per pixel) and its box relative to the pen position on
    // the baseline, y up. Used to fill glyph atlases.
    struct Bitmap {
        int width = 0, height = 0;
        int left = 0, top = 0; // offset of the upper-left pixel from the pen, y up
        std::vector<unsigned char> pixels;
    };
    Bitmap Rasterize(uint32_t codepoint, float pixelHeight) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Code points of UTF-8 text; malformed bytes become U+FFFD.
std::vector<uint32_t> DecodeUtf8(const std::string& text);
std::string EncodeUtf8(uint32_t codepoint);

} // namespace engine

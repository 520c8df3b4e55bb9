#pragma once
// The tables of a TrueType font file as the font code reads them. Every read here is checked
// against the file (a read outside it answers 0), and Check() refuses a file whose glyph outlines
// would make the outline reader (stb_truetype, which trusts the file) read outside it: so a
// damaged font is refused at load instead of crashing the text drawing later.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Result.h"

namespace engine::truetype {

// Big-endian reads of a byte range; outside it they answer 0.
class Bytes {
public:
    Bytes() = default;
    Bytes(const unsigned char* data, size_t size) : data_(data), size_(size) {}
    size_t Size() const { return size_; }
    bool Has(uint64_t offset, uint64_t length) const { return offset <= size_ && length <= size_ - offset; }
    uint8_t U8(uint64_t at) const { return Has(at, 1) ? data_[at] : 0; }
    uint16_t U16(uint64_t at) const {
        return Has(at, 2) ? static_cast<uint16_t>(data_[at] << 8 | data_[at + 1]) : uint16_t{0};
    }
    int16_t S16(uint64_t at) const { return static_cast<int16_t>(U16(at)); }
    uint32_t U32(uint64_t at) const {
        return Has(at, 4) ? static_cast<uint32_t>(data_[at]) << 24 | static_cast<uint32_t>(data_[at + 1]) << 16 |
                                static_cast<uint32_t>(data_[at + 2]) << 8 | data_[at + 3]
                          : 0u;
    }
    // The part [offset, offset + length) (clipped to this range).
    Bytes Slice(uint64_t offset, uint64_t length) const;

private:
    const unsigned char* data_ = nullptr;
    size_t size_ = 0;
};

struct Table {
    uint32_t offset = 0; // in the file; 0 when the font has no such table
    uint32_t length = 0;
};

// Where the tables the font code reads are, and the counts it reads them by.
struct Layout {
    Table cmap, head, hhea, hmtx, maxp, loca, glyf, kern, gpos;
    int numGlyphs = 0;
    int locaFormat = 0;        // 0: 16-bit offsets (halved), 1: 32-bit offsets
    int numLongHorMetrics = 0; // advance widths in hmtx; later glyphs take the last one
};

// The largest font file read (a large CJK font is about 20 MB).
inline constexpr size_t kMaxFontBytes = size_t{64} << 20;
// The most outline points one glyph may have, its composite components' counted in (real glyphs
// have a few hundred at most).
inline constexpr int64_t kMaxGlyphPoints = 65536;
// Composite glyphs inside composite glyphs, at most.
inline constexpr int kMaxComponentDepth = 16;

// Checks a whole font file: a TrueType font (not a collection, not CFF outlines) whose table
// directory, headers, metrics, glyph locations and every glyph's outline (and its components) lie
// inside the file and its tables. The reason when not ("glyph 93: its points run past its end").
Result<Layout> Check(const Bytes& file);

// The glyph of a character through the character map the outline reader chose (`indexMap`, its
// offset in the file), as that reader maps it; 0 (the missing glyph) outside the font's glyphs.
int GlyphIndex(const Bytes& file, const Layout& layout, uint32_t indexMap, uint32_t codepoint);
// The advance width of a glyph, in font units.
int Advance(const Bytes& file, const Layout& layout, int glyph);
// The kerning between two glyphs in font units: from the pair adjustments of GPOS when the font
// has that table, else from the first kern subtable.
int Kerning(const Bytes& file, const Layout& layout, int left, int right);

} // namespace engine::truetype

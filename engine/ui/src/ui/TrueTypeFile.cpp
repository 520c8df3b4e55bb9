/*
 * Checks a TrueType font and reads glyph numbers, advance widths and kerning from it. Check comes
 * first: it finds the tables, tests their sizes and every glyph outline, and returns a Layout with
 * the table positions and counts, or an error that says what is wrong. GlyphIndex, Advance and
 * Kerning take that Layout along with the same file bytes, cut out the table they need and read
 * offsets relative to its start. The glyph check runs in two passes, since a composite glyph may
 * name glyphs that come after it.
 */
#include "ui/TrueTypeFile.h"

#include <algorithm>
#include <vector>

namespace engine::truetype {
namespace {

// Packs four letters with the first one highest, to compare with a 32-bit read: "glyf" becomes
// 0x676C7966. The array of five includes the closing null, which is left out.
constexpr uint32_t Tag(const char (&t)[5]) {
    return static_cast<uint32_t>(t[0]) << 24 | static_cast<uint32_t>(t[1]) << 16 | static_cast<uint32_t>(t[2]) << 8 |
           static_cast<uint32_t>(t[3]);
}

std::string Glyph(int g) { return "glyph " + std::to_string(g) + ": "; }

// One glyph as the check found it: its outline points, or the glyphs it is composed of.
struct GlyphOutline {
    int64_t points = 0;
    // Empty for a simple glyph or one without an outline; CountPoints tells composites by this.
    std::vector<uint16_t> components;
};

// A simple glyph (contours of points): the bytes its points take must lie inside the glyph, as
// the outline reader walks them without looking at the glyph's length.
Status CheckSimple(const Bytes& f, int g, uint64_t start, uint64_t end, int contours, GlyphOutline& out) {
    // The contour ends follow the 10-byte header, whose presence CheckGlyphs has tested. The 2
    // extra bytes in the test are the instruction length read further down.
    uint64_t at = start + 10;
    if (at + 2 * static_cast<uint64_t>(contours) + 2 > end)
        return Error{Glyph(g) + "its contour ends run past the end of the glyph"};
    // Starting at -1 lets the first contour end at point 0. Each end must be higher than the one
    // before, so no contour is empty: ends 3 and 7 mean 8 points, the last contour starting at 4.
    int previous = -1, lastStart = 0;
    for (int c = 0; c < contours; ++c) {
        const int last = f.U16(at + 2 * static_cast<uint64_t>(c));
        if (last <= previous) return Error{Glyph(g) + "its contour ends are out of order"};
        lastStart = previous + 1;
        previous = last;
    }
    const int points = previous + 1;
    at += 2 * static_cast<uint64_t>(contours);
    at += 2 + f.U16(at); // the instructions
    if (at > end) return Error{Glyph(g) + "its instructions run past the end of the glyph"};
    std::vector<uint8_t> flags(static_cast<size_t>(points));
    for (int i = 0; i < points;) {
        if (at >= end) return Error{Glyph(g) + "its point flags run past the end of the glyph"};
        const uint8_t flag = f.U8(at++);
        flags[static_cast<size_t>(i++)] = flag;
        // Bit 8 says that a repeat count follows: a count of 3 gives this flag to four points in
        // all. A count that goes beyond the last point is cut off there.
        if (flag & 8) {
            if (at >= end) return Error{Glyph(g) + "its point flags run past the end of the glyph"};
            for (int repeat = f.U8(at++); repeat > 0 && i < points; --repeat) flags[static_cast<size_t>(i++)] = flag;
        }
    }
    // Adds up the coordinate bytes, x and then y for each flag. A short coordinate takes one byte,
    // a repeated one none, any other two: flag 0x12 takes 1 for x and 2 for y.
    uint64_t coordinates = 0;
    for (uint8_t flag : flags) {
        coordinates += (flag & 2) ? 1 : (flag & 16) ? 0 : 2;
        coordinates += (flag & 4) ? 1 : (flag & 32) ? 0 : 2;
    }
    if (at + coordinates > end) return Error{Glyph(g) + "its points run past the end of the glyph"};
    // The outline reader looks one point past a contour that starts off the curve: a last contour
    // of one such point sends it past the points.
    if (lastStart == points - 1 && !(flags.back() & 1))
        return Error{Glyph(g) + "its last contour is a single point off the curve"};
    // Two more are counted for each contour, so 8 points in two contours count as 12.
    out.points = points + 2 * static_cast<int64_t>(contours);
    return {};
}

// A composite glyph: its components, each placed by an offset (placing by matching points is not
// read), with the glyph they name.
Status CheckComposite(const Bytes& f, int g, uint64_t start, uint64_t end, int numGlyphs, GlyphOutline& out) {
    uint64_t at = start + 10;
    // Runs at least once, so a composite that passes has at least one component.
    for (bool more = true; more;) {
        if (at + 4 > end) return Error{Glyph(g) + "its components run past the end of the glyph"};
        const uint16_t flags = f.U16(at), component = f.U16(at + 2);
        at += 4;
        if (!(flags & 2)) return Error{Glyph(g) + "a component is placed by matching points, which is not read"};
        // The offset pair is two 16-bit numbers or two bytes; then comes one scale, separate x and
        // y scales, or a 2x2 matrix. Flags 0x0B give 4 + 4 + 2 = 10 bytes for the component.
        at += (flags & 1) ? 4 : 2;
        if (flags & 8) at += 2;
        else if (flags & 0x40) at += 4;
        else if (flags & 0x80) at += 8;
        if (at > end) return Error{Glyph(g) + "its components run past the end of the glyph"};
        // CountPoints uses this number as an index, so it must name a glyph of this font.
        if (component >= numGlyphs)
            return Error{Glyph(g) + "a component names glyph " + std::to_string(component) + " of " +
                         std::to_string(numGlyphs)};
        out.components.push_back(component);
        more = (flags & 0x20) != 0;
    }
    return {};
}

// The points of a glyph with every component's counted in; refuses cycles, deep nesting and
// glyphs too large to draw.
Status CountPoints(std::vector<GlyphOutline>& glyphs, std::vector<int8_t>& state, int g, int depth) {
    GlyphOutline& outline = glyphs[static_cast<size_t>(g)];
    // State 0 is not visited, 1 is on the path being followed, 2 is counted. A finished composite
    // is not walked again, however many glyphs use it.
    if (state[static_cast<size_t>(g)] == 2 || outline.components.empty()) return {};
    // Meeting a glyph that is still on the path means that its components lead back to it.
    if (state[static_cast<size_t>(g)] == 1) return Error{Glyph(g) + "it is one of its own components"};
    if (depth > kMaxComponentDepth)
        return Error{Glyph(g) + "components nested deeper than " + std::to_string(kMaxComponentDepth)};
    state[static_cast<size_t>(g)] = 1;
    int64_t points = 0;
    for (uint16_t c : outline.components) {
        if (Status s = CountPoints(glyphs, state, c, depth + 1); !s) return s;
        // A component used twice counts twice. Testing the sum at each step keeps it from growing
        // far past the limit.
        points += glyphs[c].points;
        if (points > kMaxGlyphPoints)
            return Error{Glyph(g) + "more than " + std::to_string(kMaxGlyphPoints) + " points with its components"};
    }
    outline.points = points;
    state[static_cast<size_t>(g)] = 2;
    return {};
}

Status CheckGlyphs(const Bytes& f, const Layout& l) {
    const uint64_t entry = l.locaFormat == 0 ? 2 : 4;
    // Where glyph g starts inside the glyf table. The short format stores half the offset, so a
    // stored 100 means byte 200.
    auto location = [&](int g) -> uint64_t {
        const uint64_t at = l.loca.offset + entry * static_cast<uint64_t>(g);
        return l.locaFormat == 0 ? 2 * static_cast<uint64_t>(f.U16(at)) : f.U32(at);
    };
    std::vector<GlyphOutline> glyphs(static_cast<size_t>(l.numGlyphs));
    for (int g = 0; g < l.numGlyphs; ++g) {
        // A glyph ends where the next one starts; for the last glyph this reads the extra entry
        // that Check has made sure of.
        const uint64_t from = location(g), to = location(g + 1);
        if (from > to || to > l.glyf.length) return Error{Glyph(g) + "its outline lies outside the glyf table"};
        if (from == to) continue; // no outline (a space)
        const uint64_t start = l.glyf.offset + from, end = l.glyf.offset + to;
        if (end - start < 10) return Error{Glyph(g) + "shorter than a glyph's header"};
        // The contour count picks the form: above zero is a simple glyph, below zero a composite,
        // and zero has nothing more to check.
        const int contours = f.S16(start);
        Status s = contours > 0   ? CheckSimple(f, g, start, end, contours, glyphs[static_cast<size_t>(g)])
                   : contours < 0 ? CheckComposite(f, g, start, end, l.numGlyphs, glyphs[static_cast<size_t>(g)])
                                  : Status{};
        if (!s) return s;
    }
    // Only now are all component lists filled in, so the counting can follow them in either
    // direction.
    std::vector<int8_t> state(glyphs.size(), 0);
    for (int g = 0; g < l.numGlyphs; ++g)
        if (Status s = CountPoints(glyphs, state, g, 0); !s) return s;
    return {};
}

// GPOS coverage and class tables, as the outline reader's kerning reads them.

// Format 2 of both: a count, then sorted ranges of (first glyph, last glyph, value). The range
// record that holds the glyph, or 0 when none does (a record lies past the table's first bytes).
uint64_t RangeOf(const Bytes& t, uint64_t table, int glyph) {
    // A count of zero makes r -1, and the search ends at once.
    int32_t l = 0, r = static_cast<int32_t>(t.U16(table + 2)) - 1;
    while (l <= r) {
        const int32_t m = (l + r) >> 1;
        const uint64_t range = table + 4 + 6 * static_cast<uint64_t>(m);
        const int first = t.U16(range), last = t.U16(range + 2);
        if (glyph < first) r = m - 1;
        else if (glyph > last) l = m + 1;
        else return range;
    }
    return 0;
}

// The glyph's position in the coverage list, or -1 if it is not covered. In format 2 a range from
// glyph 40 with value 7 puts glyph 43 at 7 + 43 - 40 = 10.
int32_t CoverageIndex(const Bytes& t, uint64_t coverage, int glyph) {
    switch (t.U16(coverage)) {
    case 1: {
        int32_t l = 0, r = static_cast<int32_t>(t.U16(coverage + 2)) - 1;
        while (l <= r) {
            const int32_t m = (l + r) >> 1;
            const int id = t.U16(coverage + 4 + 2 * static_cast<uint64_t>(m));
            if (glyph < id) r = m - 1;
            else if (glyph > id) l = m + 1;
            else return m;
        }
        return -1;
    }
    case 2: {
        const uint64_t range = RangeOf(t, coverage, glyph);
        return range ? t.U16(range + 4) + glyph - t.U16(range) : -1;
    }
    default: return -1;
    }
}

// A glyph that is not listed belongs to class 0; -1 stands for an unknown format, which
// GposKerning turns into no kerning.
int32_t GlyphClass(const Bytes& t, uint64_t classDef, int glyph) {
    switch (t.U16(classDef)) {
    case 1: {
        const int first = t.U16(classDef + 2), count = t.U16(classDef + 4);
        if (glyph >= first && glyph < first + count)
            return t.U16(classDef + 6 + 2 * static_cast<uint64_t>(glyph - first));
        return 0;
    }
    case 2: {
        const uint64_t range = RangeOf(t, classDef, glyph);
        return range ? t.U16(range + 4) : 0;
    }
    default: return -1;
    }
}

int GposKerning(const Bytes& t, int left, int right) {
    if (t.U16(0) != 1 || t.U16(2) != 0) return 0; // version 1.0 only
    // Each offset counts from the structure that holds it: lookups from the table's start, a
    // lookup from the lookup list, a subtable from its lookup.
    const uint64_t lookups = t.U16(8);
    const int lookupCount = t.U16(lookups);
    for (int i = 0; i < lookupCount; ++i) {
        const uint64_t lookup = lookups + t.U16(lookups + 2 + 2 * static_cast<uint64_t>(i));
        if (t.U16(lookup) != 2) continue; // pair adjustments only
        const int subtables = t.U16(lookup + 4);
        for (int s = 0; s < subtables; ++s) {
            const uint64_t table = lookup + t.U16(lookup + 6 + 2 * static_cast<uint64_t>(s));
            const int format = t.U16(table);
            const int32_t coverage = CoverageIndex(t, table + t.U16(table + 2), left);
            // Not covered here, so the next subtable may still have the pair. A covered glyph in
            // format 2 ends the search whatever the value; in format 1 a missing pair lets it go
            // on.
            if (coverage == -1) continue;
            // Only an x advance on the first glyph of the pair is read.
            if (format != 1 && format != 2) return 0;
            // With just this one value, a pair record is 4 bytes and a class cell 2, which the
            // sizes below count on.
            if (t.U16(table + 4) != 4 || t.U16(table + 6) != 0) return 0;
            if (format == 1) {
                const int pairSets = t.U16(table + 8);
                const uint64_t pairs = table + t.U16(table + 10 + 2 * static_cast<uint64_t>(coverage));
                if (coverage >= pairSets) return 0;
                int32_t l = 0, r = static_cast<int32_t>(t.U16(pairs)) - 1;
                while (l <= r) {
                    const int32_t m = (l + r) >> 1;
                    const uint64_t pair = pairs + 2 + 4 * static_cast<uint64_t>(m);
                    const int second = t.U16(pair);
                    if (right < second) r = m - 1;
                    else if (right > second) l = m + 1;
                    else return t.S16(pair + 2);
                }
            } else {
                const int32_t leftClass = GlyphClass(t, table + t.U16(table + 8), left);
                const int32_t rightClass = GlyphClass(t, table + t.U16(table + 10), right);
                const int class1Count = t.U16(table + 12), class2Count = t.U16(table + 14);
                if (leftClass < 0 || leftClass >= class1Count || rightClass < 0 || rightClass >= class2Count) return 0;
                // The cells lie row by row, one row per left class: classes 2 and 3 with 5 right
                // classes give cell 13, at byte 16 + 26 = 42.
                return t.S16(table + 16 + 2 * (static_cast<uint64_t>(leftClass) * static_cast<uint64_t>(class2Count)) +
                             2 * static_cast<uint64_t>(rightClass));
            }
        }
    }
    return 0;
}

int KernTableKerning(const Bytes& t, int left, int right) {
    // The first subtable only, horizontal and of format 0.
    if (t.U16(2) < 1 || t.U16(8) != 1) return 0;
    int32_t l = 0, r = static_cast<int32_t>(t.U16(10)) - 1;
    // Left and right glyph form one sorted key, so a single comparison orders the pairs: 3 and 5
    // become 0x00030005. The records of 6 bytes start at byte 18, with the value after the key.
    const uint32_t needle = static_cast<uint32_t>(left) << 16 | static_cast<uint32_t>(right);
    while (l <= r) {
        const int32_t m = (l + r) >> 1;
        const uint32_t straw = t.U32(18 + 6 * static_cast<uint64_t>(m));
        if (needle < straw) r = m - 1;
        else if (needle > straw) l = m + 1;
        else return t.S16(22 + 6 * static_cast<uint64_t>(m));
    }
    return 0;
}

} // namespace

// Cuts the length down to what is left: of 100 bytes, offset 90 and length 50 give 10. Testing the
// offset first keeps the subtraction from wrapping round.
Bytes Bytes::Slice(uint64_t offset, uint64_t length) const {
    if (offset > size_) return {};
    return Bytes(data_ + offset, static_cast<size_t>(std::min<uint64_t>(length, size_ - offset)));
}

// The order matters: each size is tested before the fields it covers are read, and the counts are
// settled before the glyphs are walked with them.
Result<Layout> Check(const Bytes& f) {
    if (f.Size() < 12) return Error{"too short to be a font (" + std::to_string(f.Size()) + " bytes)"};
    if (f.Size() > kMaxFontBytes) return Error{"larger than " + std::to_string(kMaxFontBytes >> 20) + " MB"};
    const uint32_t version = f.U32(0);
    if (version == Tag("ttcf")) return Error{"a font collection, not one font"};
    if (version == Tag("OTTO")) return Error{"its outlines are CFF, which are not read (a TrueType font is)"};
    if (version != 0x00010000u && version != Tag("true")) return Error{"not a TrueType font"};
    const uint32_t tables = f.U16(4);
    if (!f.Has(12, 16 * static_cast<uint64_t>(tables)))
        return Error{"its table directory runs past the end of the file"};

    Layout l;
    struct Wanted {
        uint32_t tag;
        const char* name;
        Table* table;
        bool required;
    } wanted[] = {{Tag("cmap"), "cmap", &l.cmap, true}, {Tag("head"), "head", &l.head, true},
                  {Tag("hhea"), "hhea", &l.hhea, true}, {Tag("hmtx"), "hmtx", &l.hmtx, true},
                  {Tag("maxp"), "maxp", &l.maxp, true}, {Tag("loca"), "loca", &l.loca, true},
                  {Tag("glyf"), "glyf", &l.glyf, true}, {Tag("kern"), "kern", &l.kern, false},
                  {Tag("GPOS"), "GPOS", &l.gpos, false}};
    for (auto& w : wanted) {
        // The first entry of a tag counts, as the outline reader takes it.
        for (uint32_t i = 0; i < tables; ++i) {
            const uint64_t record = 12 + 16 * static_cast<uint64_t>(i);
            if (f.U32(record) != w.tag) continue;
            // Offset 0 means that the table is absent, both in the test below and later in
            // Kerning.
            w.table->offset = f.U32(record + 8);
            w.table->length = f.U32(record + 12);
            break;
        }
        if (w.table->offset == 0) {
            if (w.required) return Error{std::string("it has no '") + w.name + "' table"};
            continue;
        }
        if (!f.Has(w.table->offset, w.table->length))
            return Error{std::string("its '") + w.name + "' table lies outside the file"};
    }
    if (l.head.length < 54) return Error{"its 'head' table is too short"};
    l.locaFormat = f.S16(l.head.offset + 50);
    if (l.locaFormat != 0 && l.locaFormat != 1)
        return Error{"its glyph locations are of an unknown format (" + std::to_string(l.locaFormat) + ")"};
    if (l.maxp.length < 6) return Error{"its 'maxp' table is too short"};
    l.numGlyphs = f.U16(l.maxp.offset + 4);
    if (l.numGlyphs == 0) return Error{"it has no glyphs"};
    if (l.hhea.length < 36) return Error{"its 'hhea' table is too short"};
    // The descent is usually negative: 800 and -200 give a height of 1000. Zero or less is
    // refused.
    if (f.S16(l.hhea.offset + 4) - f.S16(l.hhea.offset + 6) <= 0) return Error{"its ascent is not above its descent"};
    l.numLongHorMetrics = f.U16(l.hhea.offset + 34);
    // Advance falls back on the last full metric, so there must be at least one.
    if (l.numLongHorMetrics == 0 || l.numLongHorMetrics > l.numGlyphs)
        return Error{"its advance widths are counted wrong (" + std::to_string(l.numLongHorMetrics) + " for " +
                     std::to_string(l.numGlyphs) + " glyphs)"};
    // The first glyphs have 4 bytes each, the rest only 2: 10 glyphs with 4 full metrics need 16 +
    // 12 = 28.
    if (l.hmtx.length <
        4 * static_cast<uint64_t>(l.numLongHorMetrics) + 2 * static_cast<uint64_t>(l.numGlyphs - l.numLongHorMetrics))
        return Error{"its 'hmtx' table is too short for its glyphs"};
    // One entry more than there are glyphs, as the last glyph needs an end too: 5 glyphs in the
    // short format take 12 bytes.
    if (l.loca.length < (l.locaFormat == 0 ? 2u : 4u) * (static_cast<uint64_t>(l.numGlyphs) + 1))
        return Error{"its 'loca' table is too short for its glyphs"};
    // The first half of the test makes sure that the record count can be read before the second
    // half uses it.
    if (l.cmap.length < 4 || l.cmap.length < 4 + 8 * static_cast<uint64_t>(f.U16(l.cmap.offset + 2)))
        return Error{"its 'cmap' table is too short"};
    if (Status s = CheckGlyphs(f, l); !s) return Error{s.ErrorMessage()};
    return l;
}

// indexMap is the chosen character map's position in the file, not in the cmap table. A code point
// without a glyph gives 0.
int GlyphIndex(const Bytes& file, const Layout& l, uint32_t indexMap, uint32_t cp) {
    if (indexMap < l.cmap.offset) return 0;
    const Bytes t = file.Slice(l.cmap.offset, l.cmap.length);
    const uint64_t map = indexMap - l.cmap.offset;
    int64_t glyph = 0;
    switch (t.U16(map)) {
    case 0:
        // The stored length includes 6 header bytes: 262 covers codes 0 to 255. The signed
        // arithmetic keeps a length below 6 from turning into a huge limit.
        if (static_cast<int64_t>(cp) < static_cast<int64_t>(t.U16(map + 2)) - 6) glyph = t.U8(map + 6 + cp);
        break;
    case 6: {
        const uint32_t first = t.U16(map + 6), count = t.U16(map + 8);
        // With first 32 and count 96, code 65 is entry 33, at byte 10 + 66 of the map.
        if (cp >= first && cp < first + count) glyph = t.U16(map + 10 + 2 * static_cast<uint64_t>(cp - first));
        break;
    }
    case 4: {
        // A binary search over the segments' ends, with the table's own search numbers.
        if (cp > 0xffff) break;
        // The table stores these numbers doubled, as byte distances, hence the halving here and
        // the times 2 in the reads.
        const uint64_t segments = t.U16(map + 6) >> 1;
        uint64_t searchRange = t.U16(map + 8) >> 1;
        uint32_t entrySelector = t.U16(map + 10);
        const uint64_t rangeShift = t.U16(map + 12) >> 1;
        const uint64_t endCount = map + 14;
        uint64_t search = endCount;
        if (cp >= t.U16(search + rangeShift * 2)) search += rangeShift * 2;
        // One entry back, so that each probe looks at the last end of the block it may skip; the
        // step is undone after the loop. With ends 90, 122 and 65535, code 97 skips 90 and lands
        // on item 1.
        search -= 2;
        for (; entrySelector; --entrySelector) {
            searchRange >>= 1;
            if (cp > t.U16(search + searchRange * 2)) search += searchRange * 2;
        }
        search += 2;
        const uint64_t item = static_cast<uint16_t>((search - endCount) >> 1);
        const uint32_t start = t.U16(map + 14 + segments * 2 + 2 + 2 * item);
        const uint32_t last = t.U16(endCount + 2 * item);
        // The segment found may start after cp, when cp falls into a gap between two segments.
        if (cp < start || cp > last) break;
        const uint64_t rangeOffsetAt = map + 14 + segments * 6 + 2 + 2 * item;
        const uint32_t rangeOffset = t.U16(rangeOffsetAt);
        // Without a range offset the delta is added modulo 65536: code 97 with delta -29 gives
        // glyph 68. Otherwise the offset counts from the place where it is itself stored.
        if (rangeOffset == 0)
            glyph = static_cast<uint16_t>(cp + static_cast<uint32_t>(t.S16(map + 14 + segments * 4 + 2 + 2 * item)));
        else glyph = t.U16(rangeOffset + 2 * static_cast<uint64_t>(cp - start) + rangeOffsetAt);
        break;
    }
    case 12:
    case 13: {
        // In format 12 the glyphs of a group run on with the codes; in format 13 the whole group
        // shares one. For a group that starts at code 1000 with glyph 500, code 1005 gives 505 or
        // 500.
        const bool ranges = t.U16(map) == 12;
        // high is exclusive, so an empty table skips the loop and leaves glyph 0.
        int64_t low = 0, high = static_cast<int32_t>(t.U32(map + 12));
        while (low < high) {
            const int64_t mid = low + ((high - low) >> 1);
            const uint64_t group = map + 16 + 12 * static_cast<uint64_t>(mid);
            const uint32_t first = t.U32(group), last = t.U32(group + 4);
            if (cp < first) high = mid;
            else if (cp > last) low = mid + 1;
            else {
                const uint32_t startGlyph = t.U32(group + 8);
                glyph = ranges ? static_cast<int32_t>(startGlyph + cp - first) : static_cast<int32_t>(startGlyph);
                break;
            }
        }
        break;
    }
    default: break;
    }
    // Whatever the map says, the result is a glyph number of this font.
    return glyph < 0 || glyph >= l.numGlyphs ? 0 : static_cast<int>(glyph);
}

int Advance(const Bytes& file, const Layout& l, int glyph) {
    const Bytes t = file.Slice(l.hmtx.offset, l.hmtx.length);
    // Glyphs past the full metrics share the last one's width: with 4 metrics, glyph 9 reads
    // metric 3, at byte 12.
    const int metric = std::min(glyph, l.numLongHorMetrics - 1);
    return t.S16(4 * static_cast<uint64_t>(std::max(0, metric)));
}

int Kerning(const Bytes& file, const Layout& l, int left, int right) {
    // A GPOS table settles the matter alone: if it has nothing for the pair, the result is 0 and
    // the kern table is not asked.
    if (l.gpos.offset) return GposKerning(file.Slice(l.gpos.offset, l.gpos.length), left, right);
    if (l.kern.offset) return KernTableKerning(file.Slice(l.kern.offset, l.kern.length), left, right);
    return 0;
}

} // namespace engine::truetype

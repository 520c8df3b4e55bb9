// Fonts from TrueType files: what the glyph code reads is checked at load, so a damaged font is
// refused naming the file (and the system's font of the name stands in) instead of crashing the
// text drawing; a sound font reads as stb_truetype reads it.
#include <stb/stb_truetype.h>

#include <filesystem>
#include <random>

#include "TestSupport.h"
#include "UiFixture.h"
#include "engine/core/Log.h"
#include "engine/io/AssetCatalogue.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"

namespace uitest {
namespace {

namespace fs = std::filesystem;

// A font of the system folder (fonts-dejavu-core), by file name; empty when the machine lacks it.
std::string SystemFont(const std::string& file) {
    // The error code keeps the iterator from throwing: a missing folder or a failing step ends the
    // loop, and the empty string is returned.
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator("/usr/share/fonts", ec); !ec && it != fs::end(it); it.increment(ec))
        if (it->path().filename() == file) return it->path().string();
    return "";
}

// TrueType numbers are big-endian. The casts to unsigned char matter where char is signed: a byte
// of 0x80 would otherwise widen to 0xffffff80 and spoil the higher bytes.
uint32_t Get32(const std::string& b, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) << 24 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8 | static_cast<unsigned char>(b[at + 3]);
}
uint16_t Get16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) << 8 | static_cast<unsigned char>(b[at + 1]));
}
void Put16(std::string& b, size_t at, uint16_t v) {
    b[at] = static_cast<char>(v >> 8);
    b[at + 1] = static_cast<char>(v & 0xff);
}
// The high half goes first, so 0x7fffffff is stored as 7f ff ff ff.
void Put32(std::string& b, size_t at, uint32_t v) {
    Put16(b, at, static_cast<uint16_t>(v >> 16));
    Put16(b, at + 2, static_cast<uint16_t>(v & 0xffff));
}
// The offset of a table of the font, by its tag.
size_t TableOf(const std::string& b, const char* tag) {
    // The table count is at byte 4; records of 16 bytes follow from byte 12, with the tag first
    // and the table's offset 8 bytes in.
    for (size_t i = 0; i < Get16(b, 4); ++i)
        if (b.compare(12 + 16 * i, 4, tag) == 0) return Get32(b, 12 + 16 * i + 8);
    // 0 means that there is no such table. The callers add to the result at once, so they need a
    // font that has the table.
    return 0;
}
// Where glyph g starts in the file (and where it ends).
std::pair<size_t, size_t> GlyphOf(const std::string& b, int g) {
    const size_t loca = TableOf(b, "loca"), glyf = TableOf(b, "glyf");
    // A 0 at this place in head means that loca holds 16-bit entries, each half of the real
    // offset: an entry of 16 stands for byte 32 of glyf. Otherwise the entries are 32-bit and hold
    // the offset itself.
    const bool shortOffsets = Get16(b, TableOf(b, "head") + 50) == 0;
    auto at = [&](int i) -> size_t {
        return shortOffsets ? 2u * Get16(b, loca + 2 * static_cast<size_t>(i))
                            : Get32(b, loca + 4 * static_cast<size_t>(i));
    };
    // A glyph ends where the next one starts, so entry g + 1 is read too. Equal offsets mean a
    // glyph without an outline, such as a space.
    return {glyf + at(g), glyf + at(g + 1)};
}
// The first glyph with an outline of that kind: contours (simple) or components (composite).
int FirstGlyph(const std::string& b, bool composite) {
    for (int g = 0; g < Get16(b, TableOf(b, "maxp") + 4); ++g) {
        auto [start, end] = GlyphOf(b, g);
        // Empty glyphs are skipped, since they have no header to read. The header's first number
        // is the contour count, and a negative one marks a composite.
        if (end > start && (static_cast<int16_t>(Get16(b, start)) < 0) == composite) return g;
    }
    return -1;
}

// Everything a label asks of a font, for the text a game draws.
void DrawEverything(const Font& font) {
    // Printable ASCII, 95 characters. The second character of a pair moves in steps of 7, which
    // gives 14 per first character, or 1330 pairs instead of 9025.
    for (uint32_t a = 32; a < 127; ++a) {
        (void)font.Advance(a, 40);
        (void)font.Rasterize(a, 40);
        for (uint32_t b = 32; b < 127; b += 7) (void)font.Kerning(a, b, 40);
    }
    // Beyond ASCII: accented letters, the euro sign and code points above 0xffff up to the last of
    // Unicode. Nothing is compared; it is enough that the calls return.
    for (uint32_t cp : {0xe9u, 0xfcu, 0x20acu, 0xfffdu, 0x1f600u, 0x10ffffu}) (void)font.Rasterize(cp, 40);
}

class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = SystemFont("DejaVuSans-Bold.ttf");
        if (path_.empty()) BW_SKIP_OR_FAIL_IN_CI("no DejaVuSans-Bold.ttf in /usr/share/fonts (fonts-dejavu-core)");
        // The sound bytes are kept unchanged; tests damage a copy of them.
        bytes_ = test::ReadFile(path_);
    }
    // Writes a changed copy of the font and loads it.
    Result<std::shared_ptr<Font>> LoadChanged(const std::string& bytes) {
        // Each call overwrites the same file, so the name expected in error messages stays the
        // same for every case.
        test::WriteFile(dir_.File("Damaged.ttf"), bytes);
        return Font::LoadFile(dir_.File("Damaged.ttf"));
    }
    std::string path_, bytes_;
    test::TempDir dir_;
};

TEST_F(FontTest, ASoundFontReadsAsStbTruetypeReadsIt) {
    for (const char* file : {"DejaVuSans-Bold.ttf", "DejaVuSans.ttf", "DejaVuSerif.ttf", "DejaVuSansMono.ttf"}) {
        SCOPED_TRACE(file);
        const std::string path = SystemFont(file);
        // A font that this machine lacks is passed over; the remaining ones are still compared.
        if (path.empty()) continue;
        auto font = Font::LoadFile(path);
        ASSERT_TRUE(font) << font.ErrorMessage();
        const std::string bytes = test::ReadFile(path);
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
        stbtt_fontinfo info{};
        // stb_truetype keeps a pointer into the data and doesn't copy it, so bytes has to live as
        // long as info is used.
        ASSERT_TRUE(stbtt_InitFont(&info, data, 0));
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
        // The descent is negative, so the difference is the full height from lowest to highest. An
        // ascent of 1900 and a descent of -500 would give 48 / 2400 = 0.02.
        const float px = 48, scale = px / static_cast<float>(ascent - descent);
        int differences = 0;
        // Covers the first two Unicode planes, and stops after five differences so that a broken
        // font doesn't flood the output.
        for (uint32_t cp = 0; cp < 0x20000 && differences < 5; ++cp) {
            int advance = 0, bearing = 0;
            stbtt_GetCodepointHMetrics(&info, static_cast<int>(cp), &advance, &bearing);
            const bool has = stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) != 0;
            // The advance is compared exactly, with no tolerance: Font must arrive at the very
            // same float product.
            if (font.Value()->HasGlyph(cp) != has || font.Value()->Advance(cp, px) != advance * scale) {
                ADD_FAILURE() << "U+" << std::hex << cp;
                ++differences;
            }
        }
        for (uint32_t a = 32; a < 127; ++a)
            for (uint32_t b = 32; b < 127; ++b)
                ASSERT_EQ(font.Value()->Kerning(a, b, px),
                          stbtt_GetCodepointKernAdvance(&info, static_cast<int>(a), static_cast<int>(b)) * scale)
                    << static_cast<char>(a) << static_cast<char>(b);
        for (uint32_t cp : {0x41u, 0x67u, 0x57u, 0x40u, 0xe9u, 0x20acu}) { // A g W @ é €
            int w = 0, h = 0, x = 0, y = 0;
            unsigned char* expected =
                stbtt_GetCodepointBitmap(&info, scale, scale, static_cast<int>(cp), &w, &h, &x, &y);
            const Font::Bitmap drawn = font.Value()->Rasterize(cp, px);
            ASSERT_EQ(drawn.width, w);
            ASSERT_EQ(drawn.height, h);
            EXPECT_EQ(drawn.left, x);
            // stb_truetype measures the offset downwards from the baseline and Font upwards, so a
            // y of -35 has to match a top of 35.
            EXPECT_EQ(drawn.top, -y);
            // The sizes are asserted first because this comparison takes its length from the drawn
            // pixels and reads as many from the expected bitmap.
            EXPECT_TRUE(std::equal(drawn.pixels.begin(), drawn.pixels.end(), expected)) << cp;
            stbtt_FreeBitmap(expected, nullptr);
        }
    }
}

TEST_F(FontTest, ADamagedFontIsRefusedNamingTheFileAndWhatIsWrong) {
    const size_t hhea = TableOf(bytes_, "hhea"), loca = TableOf(bytes_, "loca");
    const int composite = FirstGlyph(bytes_, true), simple = FirstGlyph(bytes_, false);
    // FirstGlyph gives -1 when the font has no such glyph, and the damage below would then be
    // written at a wrong place.
    ASSERT_GT(composite, 0);
    ASSERT_GE(simple, 0);
    // Each case makes one change and names the part of the message it must cause. A table count of
    // 0xffff needs a directory of 12 + 16 * 65535 bytes, about a megabyte, which is more than the
    // file holds. In the composite, byte 12 is the first component's glyph number, after a
    // ten-byte header and a two-byte flags field.
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
        std::string reason;
    } cases[] = {
        {"eleven bytes", [](std::string& b) { b.resize(11); }, "too short to be a font"},
        {"cut in half", [](std::string& b) { b.resize(b.size() / 2); }, "table lies outside the file"},
        {"a table directory past the end", [](std::string& b) { Put16(b, 4, 0xffff); },
         "its table directory runs past the end of the file"},
        {"a collection", [](std::string& b) { b.replace(0, 4, "ttcf"); }, "a font collection"},
        {"CFF outlines", [](std::string& b) { b.replace(0, 4, "OTTO"); }, "its outlines are CFF"},
        {"no advance widths", [hhea](std::string& b) { Put16(b, hhea + 34, 0); }, "advance widths are counted wrong"},
        {"a glyph past its table",
         [loca, simple](std::string& b) {
             // Only the next glyph's entry is changed, which is this one's end. The start stays
             // right, so the outline begins inside the table and runs out of it.
             const bool shortOffsets = Get16(b, TableOf(b, "head") + 50) == 0;
             if (shortOffsets) Put16(b, loca + 2 * static_cast<size_t>(simple) + 2, 0xffff);
             else Put32(b, loca + 4 * static_cast<size_t>(simple) + 4, 0x7fffffff);
         },
         "its outline lies outside the glyf table"},
        {"a composite holding itself",
         [composite](std::string& b) { Put16(b, GlyphOf(b, composite).first + 12, static_cast<uint16_t>(composite)); },
         "glyph " + std::to_string(composite) + ": it is one of its own components"},
        {"a contour end past the points",
         [simple](std::string& b) {
             const size_t start = GlyphOf(b, simple).first;
             // The contour ends are 16-bit numbers from byte 10 on, so with two contours the last
             // is at byte 12. It gives the index of the last point, and 0xfffe would mean 65535
             // points.
             Put16(b, start + 10 + 2 * (static_cast<size_t>(Get16(b, start)) - 1), 0xfffe); // its last contour's end
         },
         "past the end of the glyph"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the sound bytes, so damage doesn't add up.
        std::string damaged = bytes_;
        c.damage(damaged);
        auto font = LoadChanged(damaged);
        ASSERT_FALSE(font);
        EXPECT_EQ(font.ErrorMessage().rfind(dir_.File("Damaged.ttf") + ": not a font that can be read: ", 0), 0u)
            << font.ErrorMessage();
        EXPECT_NE(font.ErrorMessage().find(c.reason), std::string::npos) << font.ErrorMessage();
    }
}

// Damage where the glyph code reads: every damaged copy either is refused with one line naming it,
// or draws the text a game draws.
TEST_F(FontTest, DamagedCopiesAreRefusedOrDrawnNeverCrashTheGlyphCode) {
    stbtt_fontinfo info{};
    ASSERT_TRUE(stbtt_InitFont(&info, reinterpret_cast<const unsigned char*>(bytes_.data()), 0));
    const bool shortOffsets = Get16(bytes_, TableOf(bytes_, "head") + 50) == 0;
    const size_t loca = TableOf(bytes_, "loca");
    // The fixed seed gives the same damage on every run with the same font file, so a failing copy
    // can be found again by its number.
    std::mt19937 random(2027);
    const int copies = test::UnderSanitizers() ? 30 : 60;
    int refused = 0;
    for (int copy = 0; copy < copies; ++copy) {
        SCOPED_TRACE(copy);
        std::string damaged = bytes_;
        // A glyph the text uses: a byte of its location, of its outline, or of the file's headers.
        const int glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(33 + random() % 94));
        // The characters run from 33 to 126. The space is left out because it has no outline, and
        // end - start would then be zero in the remainder below.
        const auto [start, end] = GlyphOf(bytes_, glyph);
        // Picks the glyph's own entry or the following one, so the damage moves either its start
        // or its end.
        const size_t entry = loca + (shortOffsets ? 2 : 4) * static_cast<size_t>(glyph + random() % 2);
        // The three kinds take turns, so 60 copies give 20 of each and 30 give 10.
        switch (copy % 3) {
        case 0: damaged[entry + random() % (shortOffsets ? 2 : 4)] = static_cast<char>(random()); break;
        case 1: damaged[start + random() % (end - start)] = static_cast<char>(random()); break;
        default: damaged[random() % 1024] = static_cast<char>(random()); break;
        }
        auto font = LoadChanged(damaged);
        if (!font) {
            ++refused;
            EXPECT_EQ(font.ErrorMessage().find(dir_.File("Damaged.ttf")), 0u) << font.ErrorMessage();
            EXPECT_EQ(font.ErrorMessage().find('\n'), std::string::npos);
            continue;
        }
        // A changed byte may do no harm, or even equal the old one. A copy that loads must then
        // get through all drawing calls.
        DrawEverything(*font.Value());
    }
    // Without this, a loader that accepted every copy could pass unnoticed.
    EXPECT_GT(refused, 0);
}

// A damaged font in a content folder: one error naming the file, and labels asking for it draw with
// the system's font of that name.
TEST(FontFallbackTest, ADamagedContentFontFallsBackToTheSystemFont) {
    const std::string system = SystemFont("DejaVuSans-Bold.ttf");
    if (system.empty()) BW_SKIP_OR_FAIL_IN_CI("no DejaVuSans-Bold.ttf in /usr/share/fonts (fonts-dejavu-core)");
    test::TempDir content;
    std::string damaged = test::ReadFile(system);
    // The directory at the start survives the cut, but tables it points to are now past the end.
    damaged.resize(damaged.size() / 3);
    // Stored under the system font's own name, so that the lookup for the labels meets the damaged
    // copy first.
    test::WriteFile(content.File("DejaVuSans-Bold.ttf"), damaged);
    engine::EngineSettings settings;
    settings.contentRoots = {content.Path()};
    TestEngine engine(settings, {platform::Module(), render::Module(), physics::Module(), ui::Module()});
    LogCapture log;
    auto& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    // Two labels ask for the same font; the single error expected below shows that the failure
    // isn't reported again for the second.
    for (const char* name : {"First", "Second"}) {
        auto& label = engine.CreateObject(name);
        label.SetParent(&canvas);
        label.AddComponent<RectTransform>();
        auto& text = label.AddComponent<Text>();
        text.font = "DejaVuSans-Bold";
        text.text = "LEVEL 1";
        ASSERT_NE(text.LoadedFont(), nullptr);
        // The path tells the two fonts apart, as both go by the same name.
        EXPECT_EQ(text.LoadedFont()->SourceFile(), system);
        EXPECT_FALSE(text.Layout().empty()) << "drawn in the system font";
    }
    const auto errors = log.Lines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(log.Lines());
    EXPECT_EQ(errors[0].rfind(content.File("DejaVuSans-Bold.ttf") + ": not a font that can be read: ", 0), 0u)
        << errors[0];
    EXPECT_NE(errors[0].find("the system's font of that name is used instead"), std::string::npos) << errors[0];
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

} // namespace
} // namespace uitest

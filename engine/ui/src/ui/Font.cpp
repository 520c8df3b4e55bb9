/*
 * Loads TrueType fonts, finds them by name, and measures and rasterizes their characters; it also
 * converts between UTF-8 and code points. Find looks in the engine's catalogue, then the content
 * fonts, then the system's font folders, and LoadFile checks a file's tables before anything else
 * reads them. Metrics are held in font units and scaled to the asked pixel height on each call, so
 * one loaded font serves every size.
 */
#include "engine/ui/Font.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include <stb_truetype.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/AssetCatalogue.h"
#include "ui/TrueTypeFile.h"

namespace engine {

// The stb_truetype info points into data, so data must not be changed or resized once the font is
// loaded.
struct Font::Impl {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    // The file and its tables, checked at load. Character lookups, advances and kerning are read
    // here through checked reads; stb_truetype reads only the headers and the glyph outlines,
    // which the load checked whole.
    truetype::Bytes bytes;
    truetype::Layout layout;
    // Glyph lookups and kerning are asked for every character of every label each frame.
    struct GlyphInfo {
        int index = 0;
        int advance = 0;
    };
    // Filled by const lookups without a lock, so one font must not be measured from several
    // threads at once. The values are in font units and thus do not depend on the pixel size.
    mutable std::unordered_map<uint32_t, GlyphInfo> glyphs;
    mutable std::unordered_map<uint64_t, int> kerning;
    int unitsPerPixelHeight = 0; // ascent - descent, font units
    // Pixels per font unit. With an ascent of 800 and a descent of -200 the height is 1000 units,
    // so 20 px gives 0.02. A font with no positive height scales everything to 0 instead of
    // dividing by zero.
    float Scale(float px) const {
        return unitsPerPixelHeight > 0 ? px / static_cast<float>(unitsPerPixelHeight) : 0.0f;
    }
    // A character the font lacks is cached too, with index 0. The reference stays valid when later
    // characters are added, since an unordered_map does not move its elements on a rehash.
    const GlyphInfo& Glyph(uint32_t cp) const {
        auto it = glyphs.find(cp);
        if (it != glyphs.end()) return it->second;
        GlyphInfo g;
        g.index = truetype::GlyphIndex(bytes, layout, static_cast<uint32_t>(info.index_map), cp);
        g.advance = truetype::Advance(bytes, layout, g.index);
        return glyphs[cp] = g;
    }
    int Kern(uint32_t l, uint32_t r) const {
        // The left character takes the high 32 bits, so "AV" and "VA" are separate entries:
        // kerning depends on the order.
        const uint64_t key = (static_cast<uint64_t>(l) << 32) | r;
        auto it = kerning.find(key);
        if (it != kerning.end()) return it->second;
        return kerning[key] = truetype::Kerning(bytes, layout, Glyph(l).index, Glyph(r).index);
    }
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

Result<std::shared_ptr<Font>> Font::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Error{path + ": cannot open the font file"};
    std::error_code ec;
    // On failure file_size returns the largest value its type holds, so ec is tested after the
    // comparison. A file whose size cannot be asked is then still read, not refused as too large.
    if (std::filesystem::file_size(path, ec) > truetype::kMaxFontBytes && !ec)
        return Error{path + ": not a font that can be read: larger than " +
                     std::to_string(truetype::kMaxFontBytes >> 20) + " MB"};
    auto font = std::make_shared<Font>();
    Impl& impl = *font->impl_;
    impl.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Must follow the read above, since filling data can move its buffer.
    impl.bytes = truetype::Bytes(impl.data.data(), impl.data.size());
    auto layout = truetype::Check(impl.bytes);
    if (!layout) return Error{path + ": not a font that can be read: " + layout.ErrorMessage()};
    impl.layout = layout.Value();
    // Checked: one font (offset 0) whose tables the reader finds where the check found them.
    if (!stbtt_InitFont(&impl.info, impl.data.data(), 0))
        return Error{path + ": not a font that can be read: it has no Unicode character map"};
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl.info, &ascent, &descent, &gap);
    // Descent is usually negative, below the baseline, so subtracting it adds to the height.
    impl.unitsPerPixelHeight = ascent - descent; // what stbtt_ScaleForPixelHeight divides by
    return font;
}

namespace {
// Makes names compare without regard to case, spaces, hyphens or underscores: "Demo Sans-Bold" and
// "demo_sans_bold" both become "demosansbold".
std::string Normalized(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != ' ' && c != '-' && c != '_') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
} // namespace

// Returns null for an empty name or when no source has a readable match. Without a current engine
// there is no catalogue, so only the system folders are searched, anew on each call.
std::shared_ptr<Font> Font::Find(const std::string& name) {
    if (name.empty()) return nullptr;
    const std::string wanted = Normalized(name);
    Engine* engine = Engine::TryCurrent();
    // Every label asks by name: the engine's catalogue keeps each font found once, under a key
    // no content file can have.
    const std::string key = "font:" + wanted;
    auto remember = [&](const std::shared_ptr<Font>& f) {
        if (!engine || !f) return;
        // Both are read before Add and stamped back after it, so the font keeps its own name and
        // file whatever Add sets under the key.
        const std::string realName = f->Name(), file = f->SourceFile();
        engine->System<AssetCatalogue>().Add(key, f);
        AssetCatalogue::Stamp(*f, realName, file);
    };
    if (engine) {
        AssetCatalogue& assets = engine->System<AssetCatalogue>();
        if (auto cached = assets.Get<Font>(key)) return cached;
        for (const std::string& n : assets.Names("ttf")) {
            if (Normalized(n) != wanted) continue;
            auto loaded = assets.Load(n);
            if (auto f = loaded ? std::dynamic_pointer_cast<Font>(loaded.Value()) : nullptr) {
                remember(f);
                return f;
            }
            // A content font that cannot be read: one error naming the file, then the system's font
            // of the name stands in.
            if (!loaded && assets.Reports().First("font file:" + n))
                Log::Error(loaded.ErrorMessage() + "; the system's font of that name is used instead");
        }
    }
    std::error_code ec;
    for (const char* dir : {"/usr/share/fonts/truetype", "/usr/share/fonts", "/usr/local/share/fonts"}) {
        if (!std::filesystem::is_directory(dir, ec)) continue;
        // An error while walking ends the search of this folder only; the loop then goes on to the
        // next one.
        for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            const auto& p = it->path();
            if (p.extension() != ".ttf" || Normalized(p.stem().string()) != wanted) continue;
            auto r = LoadFile(p.string());
            // A matching file that cannot be read is passed over, as another one further on may
            // match too.
            if (!r) continue;
            AssetCatalogue::Stamp(*r.Value(), p.stem().string(), p.string());
            remember(r.Value());
            return r.Value();
        }
    }
    return nullptr;
}

float Font::Ascent(float px) const {
    int a = 0, d = 0, g = 0;
    stbtt_GetFontVMetrics(&impl_->info, &a, &d, &g);
    return static_cast<float>(a) * impl_->Scale(px);
}

float Font::Descent(float px) const {
    int a = 0, d = 0, g = 0;
    stbtt_GetFontVMetrics(&impl_->info, &a, &d, &g);
    return static_cast<float>(d) * impl_->Scale(px);
}

// Ascent minus descent comes to px itself, and the font's line gap is added on top. With 800, -200
// and a gap of 90 at 20 px, that is 1090 * 0.02 = 21.8.
float Font::LineHeight(float px) const {
    int a = 0, d = 0, g = 0;
    stbtt_GetFontVMetrics(&impl_->info, &a, &d, &g);
    return static_cast<float>(a - d + g) * impl_->Scale(px);
}

float Font::Advance(uint32_t cp, float px) const {
    return static_cast<float>(impl_->Glyph(cp).advance) * impl_->Scale(px);
}

float Font::Kerning(uint32_t l, uint32_t r, float px) const {
    return static_cast<float>(impl_->Kern(l, r)) * impl_->Scale(px);
}

// Index 0 is TrueType's glyph for missing characters.
bool Font::HasGlyph(uint32_t cp) const { return impl_->Glyph(cp).index != 0; }

// The bitmap's left and top place it relative to the pen position on the baseline. An empty bitmap
// is a valid result, as for a space.
Font::Bitmap Font::Rasterize(uint32_t cp, float px) const {
    Bitmap b;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    const float s = impl_->Scale(px);
    const int glyph = impl_->Glyph(cp).index;
    stbtt_GetGlyphBitmapBox(&impl_->info, glyph, s, s, &x0, &y0, &x1, &y1);
    // A glyph box many times the text's height is a damaged header, not a glyph: nothing is drawn.
    const int64_t most = 8 * static_cast<int64_t>(std::ceil(std::max(px, 0.0f))) + 16;
    // At 20 px the limit is 8 * 20 + 16 = 176 pixels a side. The subtraction is done in 64 bits so
    // that extreme box corners cannot overflow, and the check comes before memory is reserved for
    // the pixels.
    if (int64_t{x1} - x0 > most || int64_t{y1} - y0 > most) return b;
    b.width = std::max(0, x1 - x0);
    b.height = std::max(0, y1 - y0);
    b.left = x0;
    // stb_truetype counts y downwards, so a box starting 15 pixels above the baseline has y0 = -15
    // and top becomes 15.
    b.top = -y0;
    b.pixels.assign(static_cast<size_t>(b.width) * static_cast<size_t>(b.height), 0);
    if (b.width > 0 && b.height > 0)
        stbtt_MakeGlyphBitmap(&impl_->info, b.pixels.data(), b.width, b.height, b.width, s, s, glyph);
    return b;
}

// Malformed input does not fail: a byte that cannot start or complete a sequence yields U+FFFD,
// and decoding resumes at the very next byte. The bytes E2 41 thus give U+FFFD and then "A", so a
// broken sequence does not swallow the valid character after it.
std::vector<uint32_t> DecodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        // The lead byte's high bits give the sequence length; 0 marks a continuation byte or
        // another value that cannot lead.
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 0;
        // The length is checked against the end of the text here, so the loop below cannot read
        // past it when the last character is cut short.
        if (len == 0 || i + static_cast<size_t>(len) > n) {
            out.push_back(0xfffd);
            ++i;
            continue;
        }
        uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1f) : len == 3 ? (c & 0x0f) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const unsigned char cc = s[i + static_cast<size_t>(k)];
            if ((cc & 0xc0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits. For E2 82 AC, cp goes from 0x2 to 0x82 to
            // 0x20AC.
            cp = (cp << 6) | (cc & 0x3f);
        }
        if (!ok) {
            out.push_back(0xfffd);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

// The inverse of DecodeUtf8 for one code point, using the shortest form that fits. 0xE9 needs two
// bytes: 0xC0 | 3 is C3, and 0x80 | 0x29 is A9.
std::string EncodeUtf8(uint32_t cp) {
    std::string out;
    if (cp < 0x80) out += static_cast<char>(cp);
    else if (cp < 0x800) {
        out += static_cast<char>(0xc0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xe0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    }
    return out;
}

} // namespace engine

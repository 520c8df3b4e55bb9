/*
 * Makes damaged copies of content files and feeds them to the engine's loaders. Seeds are gathered
 * from folders as a file name with its bytes, Mutator alters the bytes but keeps the name, and
 * LoadOne writes the result to a work folder, loads it in a fresh engine and returns the error
 * text, empty on success. IsCleanRefusal then judges that text. The file name steers all of this:
 * what follows its first dot selects both the mutation and the loader, and what precedes it is the
 * name used for references.
 */
#include "LoaderFuzzing.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ApplicationSettings.h"
#include "GameTestEngine.h"
#include "ProductNames.h"
#include "TestEngine.h"
#include "TestPaths.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/AssetCatalogue.h"
#include "engine/platform/InputScript.h"
#include "engine/ui/Font.h"
#include "io/SceneFile.h"

namespace fs = std::filesystem;

namespace fuzz {
namespace {

// Splits at the first dot, not the last: "Menu.scene.json" has the kind "scene.json" and the stem
// "Menu". A name without a dot has an empty kind and is its own stem.
std::string KindOf(const std::string& fileName) {
    const size_t dot = fileName.find('.');
    return dot == std::string::npos ? std::string() : fileName.substr(dot + 1);
}
std::string StemOf(const std::string& fileName) { return fileName.substr(0, fileName.find('.')); }

// Kinds without a branch of their own in Load go through the asset catalogue.
constexpr std::array<const char*, 7> kKinds = {"scene.json", "template.json", "asset.json", "mesh.json",
                                               "meshanim",   "input",         "ttf"};

// What labels ask of a font for the text a game draws: advances, kerning and glyph bitmaps.
void DrawText(const engine::Font& font) {
    // Covers the 95 printable ASCII characters. Kerning takes every fifth partner, 19 for each
    // character, which keeps it to 1805 pairs.
    for (uint32_t a = 32; a < 127; ++a) {
        (void)font.Advance(a, 40);
        (void)font.Rasterize(a, 40);
        for (uint32_t b = 32; b < 127; b += 5) (void)font.Kerning(a, b, 40);
    }
    for (uint32_t cp : {0xe9u, 0xfcu, 0x20acu, 0xfffdu, 0x1f600u}) (void)font.Rasterize(cp, 90);
}

// A file that can't be opened yields an empty string, not an error.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Returns the loader's message, or an empty string on success. Only the input script is parsed
// from `bytes`; the other kinds are read by path or stem, so the file must already be on disk.
std::string Load(engine::Engine& engine, const std::string& kind, const std::string& stem, const std::string& path,
                 const std::string& bytes) {
    if (kind == "input") {
        auto script = engine::InputScript::Parse(bytes, path, bladeway_app::kInputScriptFormat);
        return script ? std::string() : script.ErrorMessage();
    }
    if (kind == "scene.json") {
        auto roots = engine::SceneFile::BuildScene(engine, path);
        if (!roots) return roots.ErrorMessage();
        for (engine::SceneObject* root : roots.Value()) engine.DiscardDetached(*root);
        return "";
    }
    if (kind == "template.json") {
        auto root = engine::SceneFile::BuildTemplate(engine, stem);
        if (!root) return root.ErrorMessage();
        engine.DiscardDetached(*root.Value());
        return "";
    }
    auto asset = engine.System<engine::AssetCatalogue>().Load(stem);
    if (!asset) return asset.ErrorMessage();
    // A font is also drawn from, so damage that loading accepts still reaches the glyph and
    // kerning code.
    if (auto* font = dynamic_cast<engine::Font*>(asset.Value().get())) DrawText(*font);
    return "";
}

} // namespace

bool IsLoadedKind(const std::string& fileName) {
    const std::string kind = KindOf(fileName);
    return std::find(kKinds.begin(), kKinds.end(), kind) != kKinds.end();
}

std::string LoadOne(const Input& input, const std::string& workDir, const std::vector<Input>& companions) {
    const std::string path = workDir + "/" + input.fileName;
    // Companions are written first, so if one has the input's name, the input's bytes win. Each
    // stream is a temporary that closes at the end of its statement, so the files are complete
    // before anything loads them.
    for (const auto& c : companions)
        std::ofstream(workDir + "/" + c.fileName, std::ios::binary | std::ios::trunc) << c.bytes;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << input.bytes;
    std::string error;
    {
        // Declared before the engine and so destroyed after it, which keeps the capture in place
        // through start-up, load and shutdown. The block ends the engine before its files are
        // removed.
        engine::LogCapture quiet;
        engine::EngineSettings settings = GameTestSettings(workDir);
        engine::AssetCatalogue::RegisterType<bladeway_app::ApplicationSettings>("ApplicationSettings");
        TestEngine engine(settings);
        error = Load(engine, KindOf(input.fileName), StemOf(input.fileName), path, input.bytes);
    }
    std::error_code ec;
    fs::remove(path, ec);
    for (const auto& c : companions) fs::remove(workDir + "/" + c.fileName, ec);
    return error;
}

// A successful load counts as clean too. An error must name the file and fit on one line, so
// "Menu.scene.json: bad field" passes for that file and the same text with a line break does not.
bool IsCleanRefusal(const Input& input, const std::string& error) {
    return error.empty() || (error.find(input.fileName) != std::string::npos && error.find('\n') == std::string::npos);
}

std::vector<Input> FilesBelow(const std::string& folder) {
    std::vector<fs::path> paths;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file(ec) && IsLoadedKind(it->path().filename().string())) paths.push_back(it->path());
    // Directory order is unspecified, so sorting keeps the result the same from run to run. Only
    // the bare file name is kept, not the subfolder.
    std::sort(paths.begin(), paths.end());
    std::vector<Input> out;
    for (const auto& p : paths) out.push_back({p.filename().string(), ReadBytes(p)});
    return out;
}

std::vector<Input> SeedCorpus() {
    std::vector<Input> out;
    for (const std::string folder : {BW_SOURCE_CONTENT_DIR, BW_GENERATED_CONTENT_DIR, BW_TESTS_DIR "/fuzz/seeds"}) {
        auto files = FilesBelow(folder);
        out.insert(out.end(), files.begin(), files.end());
    }
    // The font the game's labels use, from the system's font folder (fonts-dejavu-core).
    std::error_code ec;
    // Takes the first match. Without the folder or the font, the corpus is simply returned without
    // it.
    for (auto it = fs::recursive_directory_iterator("/usr/share/fonts", ec); !ec && it != fs::end(it); it.increment(ec))
        if (it->path().filename() == "DejaVuSans-Bold.ttf") {
            out.push_back({it->path().filename().string(), ReadBytes(it->path())});
            break;
        }
    return out;
}

std::string RegressionFolder() { return BW_TESTS_DIR "/fuzz/corpus"; }

// ---- mutations ----

namespace {
// Kept as text, because they are pasted into JSON as they stand and several fit no ordinary type:
// 1e39 overflows a float, 1e400 a double, and 18446744073709551616 is one more than 64 bits can
// hold.
const std::array<const char*, 22> kNumbers = {"0",
                                              "-1",
                                              "1e39",
                                              "-1e39",
                                              "1e400",
                                              "-1e400",
                                              "3.4e38",
                                              "1e-45",
                                              "-0",
                                              "65535",
                                              "65536",
                                              "2147483648",
                                              "4294967295",
                                              "4294967296",
                                              "18446744073709551616",
                                              "9223372036854775807",
                                              "-9223372036854775809",
                                              "1e308",
                                              "0.5",
                                              "100000",
                                              "1048577",
                                              "31"};
// Each is valid JSON by itself, so putting one in place of another value keeps the file parseable
// while changing the type a loader meets.
const std::array<const char*, 9> kValues = {
    "null", "{}", "[]", "\"\"", "true", "[[0,0,0]]", "{\"ref\": 1}", "{\"handle\": [\"a\", -1]}", "[0, 1, 2, 3]"};

bool IsNumberStart(const std::string& t, size_t i) {
    return std::isdigit(static_cast<unsigned char>(t[i])) ||
           (t[i] == '-' && i + 1 < t.size() && std::isdigit(static_cast<unsigned char>(t[i + 1])));
}
// Accepts a loose run of digits, signs, points and exponent letters: from index 0 of "-1.5e3," it
// returns 6, the comma.
size_t NumberEnd(const std::string& t, size_t i) {
    while (i < t.size() && (std::isdigit(static_cast<unsigned char>(t[i])) || std::strchr("+-.eE", t[i]))) ++i;
    return i;
}
// The end of the string token starting at the quote at i (past its closing quote).
size_t StringEnd(const std::string& t, size_t i) {
    // A backslash skips the character after it, so an escaped quote doesn't end the string. An
    // unterminated string ends with the text.
    for (++i; i < t.size(); ++i) {
        if (t[i] == '\\') ++i;
        else if (t[i] == '"') return i + 1;
    }
    return t.size();
}
// The end of the array or object opening at i (past its closing bracket), strings skipped.
size_t ValueEnd(const std::string& t, size_t i) {
    // One depth counts both bracket kinds without pairing them, which suits text that may already
    // be damaged: "[1}" ends at 3. An unclosed value runs to the end of the text.
    int depth = 0;
    for (; i < t.size(); ++i) {
        // Steps to the closing quote, and the loop's increment then moves past it. Brackets inside
        // strings are therefore not counted.
        if (t[i] == '"') i = StringEnd(t, i) - 1;
        else if (t[i] == '[' || t[i] == '{') ++depth;
        else if ((t[i] == ']' || t[i] == '}') && --depth == 0) return i + 1;
    }
    return t.size();
}
// The first position at or after `from` where pred holds, wrapping around; npos if none.
template <class Pred> size_t FindFrom(const std::string& t, size_t from, Pred pred) {
    // From 6 in a text of 10 it tries 6 to 9, then 0 to 5. An empty text never enters the loop, so
    // there is no division by zero.
    for (size_t k = 0; k < t.size(); ++k) {
        const size_t i = (from + k) % t.size();
        if (pred(i)) return i;
    }
    return std::string::npos;
}
} // namespace

// The copy keeps the seed's file name, so it goes to the same loader. Half of the time there is
// one round, otherwise up to four stacked on each other. The corpus must not be empty for text
// seeds, as several mutations pick an entry from it.
Input Mutator::Mutate(const Input& seed, const std::vector<Input>& corpus) {
    Input out = seed;
    const int rounds = Below(2) ? 1 : 1 + static_cast<int>(Below(4));
    for (int r = 0; r < rounds; ++r) {
        // Binary files: aim at the header (a frame animation's 30 bytes; a font's table directory).
        if (KindOf(seed.fileName) == "meshanim") MutateBinary(out.bytes, 32);
        else if (KindOf(seed.fileName) == "ttf") MutateBinary(out.bytes, 512);
        else MutateText(out.bytes, seed, corpus);
    }
    return out;
}

void Mutator::MutateText(std::string& t, const Input& seed, const std::vector<Input>& corpus) {
    // An earlier round may have cut the text to nothing, and the position drawn next needs at
    // least one character.
    if (t.empty()) t = "{}";
    const size_t at = Below(t.size());
    // Mutations that keep the text JSON come more often: they reach past the parser.
    static const std::array<int, 17> ops = {0, 0, 0, 1, 1, 2, 3, 4, 5, 6, 7, 7, 8, 8, 9, 10, 11};
    // Repeats in the table are weights: 0 is listed three times in 17, and 1, 7 and 8 twice. 10
    // has no case of its own and reaches the default, which cuts the text off.
    switch (ops[Below(ops.size())]) {
    case 0: { // a number becomes an extreme one
        // A digit right after a letter or digit is passed over, so in "a1": 25 the 1 is skipped
        // and the whole 25 is replaced.
        const size_t i = FindFrom(t, at, [&](size_t k) {
            return IsNumberStart(t, k) && (k == 0 || !std::isalnum(static_cast<unsigned char>(t[k - 1])));
        });
        if (i != std::string::npos) t.replace(i, NumberEnd(t, i) - i, kNumbers[Below(kNumbers.size())]);
        break;
    }
    case 1: { // a string becomes the name of some content file (cross references, cycles)
        const size_t i = FindFrom(t, at, [&](size_t k) { return t[k] == '"'; });
        if (i == std::string::npos) break;
        const Input& other = corpus[Below(corpus.size())];
        // One choice in three is the seed's own name, which can make a file refer to itself.
        const std::string name = Below(3) == 0 ? StemOf(seed.fileName) : StemOf(other.fileName);
        t.replace(i, StringEnd(t, i) - i, "\"" + name + "\"");
        break;
    }
    // Erase and substr stop at the end of the text, so the random length needs no check here or
    // below.
    case 2: t.erase(at, 1 + Below(64)); break;
    case 3: t.insert(Below(t.size()), t.substr(at, 1 + Below(128))); break;
    case 4: t[at] = static_cast<char>(rng_()); break;
    case 5: { // a value nested in many arrays
        const size_t i = FindFrom(t, at, [&](size_t k) { return t[k] == '[' || t[k] == '{'; });
        if (i == std::string::npos) break;
        const size_t end = ValueEnd(t, i);
        const size_t levels = 1 + Below(Below(2) ? 8 : 200);
        // The closing brackets go in first, since inserting at `i` would shift `end`. With two
        // levels "[1]" becomes "[[[1]]]".
        t.insert(end, levels, ']');
        t.insert(i, levels, '[');
        break;
    }
    case 6: { // an array's first element repeated many times
        const size_t i = FindFrom(t, at, [&](size_t k) { return t[k] == '[' && k + 1 < t.size() && t[k + 1] != ']'; });
        if (i == std::string::npos) break;
        size_t e = i + 1;
        if (t[e] == '[' || t[e] == '{') e = ValueEnd(t, e);
        else if (t[e] == '"') e = StringEnd(t, e);
        else e = t.find_first_of(",]", e);
        // Gives up when the first element has no end or is empty.
        if (e == std::string::npos || e <= i + 1) break;
        const std::string element = t.substr(i + 1, e - i - 1) + ",";
        std::string repeated;
        // Usually a few copies, sometimes thousands. Three copies turn "[1, 2]" into "[1,1,1,1,
        // 2]".
        for (size_t n = 1 + Below(Below(4) == 0 ? 3000 : 20); n > 0; --n) repeated += element;
        t.insert(i + 1, repeated);
        break;
    }
    case 7: { // a value of another kind
        const size_t i =
            FindFrom(t, at, [&](size_t k) { return t[k] == '[' || t[k] == '{' || t[k] == '"' || IsNumberStart(t, k); });
        if (i == std::string::npos) break;
        // The first character decides how far the old value reaches, so a whole object or string
        // is replaced, not just its start.
        const size_t end = t[i] == '"'                    ? StringEnd(t, i)
                           : (t[i] == '[' || t[i] == '{') ? ValueEnd(t, i)
                                                          : NumberEnd(t, i);
        t.replace(i, end - i, kValues[Below(kValues.size())]);
        break;
    }
    case 8: { // a template instance among some children
        // This search doesn't wrap, so nothing changes when no "children" follows the chosen
        // position.
        const size_t i = t.find("\"children\"", at);
        const size_t open = i == std::string::npos ? std::string::npos : t.find('[', i);
        if (open == std::string::npos) break;
        const Input& other = corpus[Below(corpus.size())];
        const std::string name = Below(2) ? StemOf(seed.fileName) : StemOf(other.fileName);
        // The comma is left out for an empty array: "[]" becomes an array holding just the new
        // instance. Half of the time the name is the seed's own, so a template may contain itself.
        t.insert(open + 1, "{\"template\": \"" + name + "\"}" + (t[open + 1] == ']' ? "" : ","));
        break;
    }
    case 9: { // a piece of another content file
        const Input& other = corpus[Below(corpus.size())];
        // A random offset needs a non-empty source. The source may be a binary file, as the corpus
        // mixes kinds.
        if (other.bytes.empty()) break;
        const size_t from = Below(other.bytes.size());
        t.insert(at, other.bytes.substr(from, 1 + Below(256)));
        break;
    }
    case 11: { // an object with many members
        const size_t i = FindFrom(t, at, [&](size_t k) { return t[k] == '{'; });
        if (i == std::string::npos) break;
        std::string members;
        // Counting down gives each member its own name: two members turn {"a": 1} into {"m2": 0,
        // "m1": 0, "a": 1}.
        for (size_t n = 1 + Below(Below(4) == 0 ? 3000 : 20); n > 0; --n)
            members += "\"m" + std::to_string(n) + "\": 0, ";
        t.insert(i + 1, members);
        break;
    }
    // The cut may fall at 0 and leave an empty file, which is an input worth loading too.
    default: t.resize(at); break;
    }
}

void Mutator::MutateBinary(std::string& b, size_t header) {
    // The word writes below need four bytes, so a shorter file only grows by four zero bytes in
    // this round.
    if (b.size() < 4) {
        b += std::string(4, '\0');
        return;
    }
    static const std::array<uint32_t, 10> words = {
        0u, 1u, 2u, 3u, 0xFFFFFFFFu, 0x80000000u, 1u << 20, (1u << 20) + 1, 16384u, 65u};
    static const std::array<float, 6> floats = {std::numeric_limits<float>::quiet_NaN(),
                                                std::numeric_limits<float>::infinity(),
                                                -std::numeric_limits<float>::infinity(),
                                                1e38f,
                                                -0.0f,
                                                1e7f};
    // The header (signature, version, counts, where the parts are): aim there half of the time.
    const size_t at = Below(2) ? Below(std::min<size_t>(b.size(), header)) : Below(b.size());
    // Rounds down to a multiple of four, then moves back if four bytes wouldn't fit: in 30 bytes,
    // position 29 gives 28, which is capped to 26.
    const size_t word = std::min(at & ~size_t{3}, b.size() - 4);
    switch (Below(6)) {
    case 0: b[at] = static_cast<char>(b[at] ^ (1 << Below(8))); break;
    case 1: {
        const uint32_t w = words[Below(words.size())];
        // Copied bytewise because the capped position may not be aligned for a 32-bit value.
        std::memcpy(&b[word], &w, 4);
        break;
    }
    case 2: {
        const float f = floats[Below(floats.size())];
        std::memcpy(&b[word], &f, 4);
        break;
    }
    case 3: b.erase(at, 1 + Below(64)); break;
    // Inserting here or erasing above moves the bytes behind that point, so stored positions may
    // no longer match the data.
    case 4: b.insert(Below(b.size()), b.substr(at, 1 + Below(64))); break;
    default: b.resize(at); break;
    }
}

} // namespace fuzz

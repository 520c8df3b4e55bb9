/*
 * Reads and writes recorded input as a text script with one statement per line: a header with the
 * version, then the seed, screen size, frame timings, end frame and the events, each tagged with
 * its frame. Load reads a file of limited size and hands it to Parse, which splits lines with
 * Words and stops at the first bad one, naming file and line. Save stores the text made by Write,
 * whose digits and escapes let Parse recover the same timings, positions and text. Events must
 * stay in frame order, which Parse enforces and Write relies on.
 */
#include "engine/platform/InputScript.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

std::vector<std::string> Words(const std::string& line, bool& badQuote) {
    std::vector<std::string> out;
    badQuote = false;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= line.size() || line[i] == '#') break;
        std::string w;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\' && i < line.size()) {
                    char e = line[i++];
                    // Any other escaped character stands for itself, which covers the quote and
                    // the backslash.
                    w += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                } else {
                    w += c;
                }
            }
            if (!closed) badQuote = true;
            // Parse needs the marker to tell quoted text from a bare word, and it keeps an empty
            // quoted text from being an empty word.
            w.insert(w.begin(), '\x01'); // marks a quoted word
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') w += line[i++];
        }
        out.push_back(std::move(w));
    }
    return out;
}

// Accepts a word only when all of it is the number, so "12x" fails. Integers out of range for T
// fail as well, as does a minus sign for an unsigned T.
template <class T> bool Number(const std::string& s, T& out) {
    // Needed for the strtod branch: on an empty word it consumes nothing, which the end check
    // below would take for a complete number, 0.
    if (s.empty()) return false;
    if constexpr (std::is_floating_point_v<T>) {
        char* end = nullptr;
        const double v = std::strtod(s.c_str(), &end);
        if (end != s.c_str() + s.size() || !std::isfinite(v)) return false;
        out = static_cast<T>(v);
        return true;
    } else {
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && p == s.data() + s.size();
    }
}

// Undone by the escape handling in Words. A line break has to be escaped because Parse cuts the
// script into lines before it looks at quotes.
std::string Quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else out += c;
    }
    return out + "\"";
}

// 17 significant digits bring a double back exactly, and the 9 in F32 do the same for a float:
// 0.1f is written as 0.100000001.
std::string F(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}
std::string F32(float v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

} // namespace

Result<InputScript> InputScript::Parse(const std::string& text, const std::string& fileName,
                                       const InputScriptFormat& format) {
    InputScript s;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    bool sawHeader = false;
    uint64_t lastFrame = 0;
    // Captures lineNo by reference, so a message names the line being read when it fails.
    auto fail = [&](const std::string& why) { return Error{fileName + ":" + std::to_string(lineNo) + ": " + why}; };
    while (std::getline(in, line)) {
        ++lineNo;
        bool badQuote = false;
        auto w = Words(line, badQuote);
        if (badQuote) return fail("unterminated quoted text");
        // Blank and comment lines are allowed anywhere, even before the header.
        if (w.empty()) continue;
        const std::string& head = w[0];
        if (!sawHeader) {
            if (head != format.header) return fail("expected the header '" + format.header + " 1'");
            if (w.size() != 2 || w[1] != "1") return fail("unsupported script version (this program reads version 1)");
            sawHeader = true;
            continue;
        }
        if (head == "seed") {
            uint64_t v = 0;
            if (w.size() < 2 || w.size() > 3 || !Number(w[1], v) || (w.size() == 3 && w[2] != "drawn"))
                return fail("expected 'seed N' or 'seed N drawn'");
            s.seed = v;
            s.seedDrawn = w.size() == 3;
        } else if (head == "screen") {
            int wpx = 0, hpx = 0;
            // The word count is checked first, so w[1] is read only when it exists; npos then
            // stands for both a wrong count and a missing 'x'. For 1080x1920 the 'x' is at index
            // 4, which gives 1080 and 1920.
            const size_t x = w.size() == 2 ? w[1].find('x') : std::string::npos;
            if (x == std::string::npos || !Number(w[1].substr(0, x), wpx) || !Number(w[1].substr(x + 1), hpx) ||
                wpx <= 0 || hpx <= 0)
                return fail("expected 'screen WxH' with positive sizes, like 'screen 1080x1920'");
            s.screen = Vec2(static_cast<float>(wpx), static_cast<float>(hpx));
        } else if (head == "frame") {
            uint64_t n = 0;
            Timing t;
            if (w.size() != 4 || !Number(w[1], n) || !Number(w[2], t.dt) || !Number(w[3], t.clock) || n == 0 ||
                t.dt < 0)
                return fail("expected 'frame N DT CLOCK' (N from 1, DT seconds >= 0, CLOCK seconds)");
            // A second line for the same frame replaces the first. Timing lines are not held to
            // the order that events must follow.
            s.timings[n] = t;
        } else if (head == "end") {
            uint64_t n = 0;
            if (w.size() != 2 || !Number(w[1], n)) return fail("expected 'end N'");
            s.endFrame = n;
        } else {
            uint64_t frame = 0;
            if (!Number(head, frame) || frame == 0)
                return fail("unknown statement '" + head + "' (expected seed, screen, frame, end or 'N EVENT ...')");
            // Equal frame numbers are fine: events of one frame keep their order in the file.
            if (frame < lastFrame) return fail("frame " + head + " comes after frame " + std::to_string(lastFrame));
            lastFrame = frame;
            if (w.size() < 2) return fail("expected an event after the frame number");
            const std::string& kind = w[1];
            Entry e;
            e.frame = frame;
            if (kind == "down" || kind == "up" || kind == "move" || kind == "scroll") {
                const bool scroll = kind == "scroll";
                RawPointerEvent& p = e.event.pointer;
                e.event.kind = Input::Observed::Kind::Pointer;
                p.type = kind == "down"   ? RawPointerEvent::Type::Down
                         : kind == "up"   ? RawPointerEvent::Type::Up
                         : kind == "move" ? RawPointerEvent::Type::Move
                                          : RawPointerEvent::Type::Scroll;
                // The count includes the frame number and the event name: 12 down 0 540 960 is
                // five words and puts touch 0 at (540, 960) in frame 12. A scroll adds DX and DY.
                const size_t want = scroll ? 7 : 5;
                bool ok = w.size() == want && Number(w[2], p.pointerId) && Number(w[3], p.position.x) &&
                          Number(w[4], p.position.y);
                if (ok && scroll) ok = Number(w[5], p.scroll.x) && Number(w[6], p.scroll.y);
                if (!ok) return fail(scroll ? "expected 'N scroll ID X Y DX DY'" : "expected 'N " + kind + " ID X Y'");
                if (p.pointerId < -3) return fail("pointer ids are touches 0.. or mouse buttons -1, -2, -3");
            } else if (kind == "key") {
                e.event.kind = Input::Observed::Kind::Key;
                if (w.size() != 4 || (w[3] != "down" && w[3] != "up")) return fail("expected 'N key NAME down|up'");
                e.event.key = KeyFromName(w[2]);
                // KeyFromName gives Unknown for a name not in its table, so the name "Unknown"
                // itself is refused too.
                if (e.event.key == Key::Unknown) return fail("unknown key '" + w[2] + "'");
                e.event.down = w[3] == "down";
            } else if (kind == "text") {
                e.event.kind = Input::Observed::Kind::Text;
                if (w.size() != 3 || w[2].empty() || w[2][0] != '\x01') return fail("expected 'N text \"TEXT\"'");
                // Drops the quote marker; an empty quoted text gives an empty event text.
                e.event.text = w[2].substr(1);
            } else {
                return fail("unknown event '" + kind + "' (expected down, up, move, scroll, key or text)");
            }
            s.events.push_back(std::move(e));
        }
    }
    if (!sawHeader) {
        lineNo = std::max(lineNo, 1);
        return fail("empty script: expected the header '" + format.header + " 1'");
    }
    return s;
}

Result<InputScript> InputScript::Load(const std::string& path, const InputScriptFormat& format) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Error{path + ": cannot open the input script"};
    // Read in pieces up to the limit, so a file that never ends is refused, not read until the
    // memory runs out.
    std::string text;
    char block[1 << 16];
    // The last block is usually short: read then reports failure although gcount holds the bytes
    // it got, so both are tested. The next read gets nothing and ends the loop.
    while (in.read(block, sizeof block) || in.gcount() > 0) {
        text.append(block, static_cast<size_t>(in.gcount()));
        if (text.size() > MaxBytes)
            return Error{path + ": the input script is larger than " + std::to_string(MaxBytes >> 20) +
                         " MB, more than a recording holds; it is not read"};
    }
    // Reaching the end of the file also sets the fail state; only bad() tells of a real read
    // error.
    if (in.bad()) return Error{path + ": the input script cannot be read"};
    return Parse(text, path, format);
}

std::string InputScript::Write(const InputScriptFormat& format) const {
    std::string out = format.header + " 1\n";
    if (seed) out += "seed " + std::to_string(*seed) + (seedDrawn ? " drawn\n" : "\n");
    if (screen)
        out += "screen " + std::to_string(static_cast<int>(screen->x)) + "x" +
               std::to_string(static_cast<int>(screen->y)) + "\n";
    auto ev = events.begin();
    // Moves the shared iterator on, so each event is written once, after the timing line that
    // covers it. With timings for frames 1 and 3 and events in frames 2 and 5, the order is frame
    // 1, frame 3, the event of 2, then the event of 5 from the last call below.
    auto writeEventsUpTo = [&](uint64_t frame) {
        for (; ev != events.end() && ev->frame <= frame; ++ev) {
            const auto& o = ev->event;
            out += std::to_string(ev->frame) + " ";
            switch (o.kind) {
            case Input::Observed::Kind::Pointer: {
                const auto& p = o.pointer;
                const char* k = p.type == RawPointerEvent::Type::Down   ? "down"
                                : p.type == RawPointerEvent::Type::Up   ? "up"
                                : p.type == RawPointerEvent::Type::Move ? "move"
                                                                        : "scroll";
                out += std::string(k) + " " + std::to_string(p.pointerId) + " " + F32(p.position.x) + " " +
                       F32(p.position.y);
                if (p.type == RawPointerEvent::Type::Scroll) out += " " + F32(p.scroll.x) + " " + F32(p.scroll.y);
                break;
            }
            case Input::Observed::Kind::Key:
                out += std::string("key ") + KeyName(o.key) + (o.down ? " down" : " up");
                break;
            case Input::Observed::Kind::Text: out += "text " + Quote(o.text); break;
            }
            out += "\n";
        }
    };
    for (const auto& [frame, t] : timings) {
        out += "frame " + std::to_string(frame) + " " + F32(t.dt) + " " + F(t.clock) + "\n";
        writeEventsUpTo(frame);
    }
    // Writes the events later than the last timing, or all of them when there are no timings.
    writeEventsUpTo(UINT64_MAX);
    if (endFrame) out += "end " + std::to_string(*endFrame) + "\n";
    return out;
}

Status InputScript::Save(const std::string& path, const InputScriptFormat& format) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return Error{path + ": cannot write the input recording"};
    out << Write(format);
    // Closing flushes the buffer, so an error such as a full disk may show only now; the stream is
    // tested again after it.
    out.close();
    if (!out) return Error{path + ": cannot write the input recording"};
    return {};
}

} // namespace engine

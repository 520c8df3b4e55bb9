/*
 * Turns the program's arguments into an Options or a one-line error, and holds the usage and help
 * texts. ParseCommandLine takes an optional subcommand and its words from the front, then walks
 * the options with one index that its value helper also moves, and checks the subcommand's words
 * last. The first error ends the parse and drops the partly filled Options, so a helper may leave
 * a half-written output behind. File, folder and scene names are stored as given, without looking
 * them up.
 */
#include "CommandLine.h"

#include <charconv>

namespace bladeway_app {
namespace {
// The whole text has to be the number: from_chars stops at the first character it cannot use, so
// "12x" leaves ptr short of end and fails. Empty text, a leading space or plus sign and a value
// too large for T fail too, as does a minus sign when T is unsigned. After "12x" out already holds
// 12, so callers must not use it on failure.
template <class T> bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Splits at the first x: "1080x1920" gives "1080" and "1920". A second x, as in "10x20x30", stays
// in the height text and makes ParseNumber fail, and so does a missing side. Each side must lie
// between 1 and 16384.
bool ParseScreen(const std::string& text, int& w, int& h) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    return ParseNumber(text.substr(0, x), w) && ParseNumber(text.substr(x + 1), h) && w > 0 && h > 0 && w <= 16384 &&
           h <= 16384;
}
bool IsBenchmarkName(const std::string& name) { return name == "sim" || name == "load" || name == "frame"; }
} // namespace

const char* UsageLine() {
    return "usage: bladeway [--headless] [--autoplay] [--levels N] [--frames N] [--seed S] [--data-dir DIR] [--watch] "
           "[--input FILE] [--record FILE] [--screen WxH] [--scene NAME] [--screenshot FILE] [--mute] [--profile] "
           "[--level-stats] | "
           "prefs dump "
           "[--data-dir DIR] | bench sim|load|frame [options] | --help";
}

const char* HelpText() {
    return "bladeway: a one-finger runner game\n"
           "\n"
           "  bladeway                      play in a window\n"
           "  bladeway --headless           no window, no audio device; simulated time runs as fast as it can\n"
           "    --autoplay                  a bot plays the game\n"
           "    --levels N                  stop after N finished levels\n"
           "    --frames N                  stop after N frames\n"
           "    --seed S                    seed of every random source (same seed + same input = same log)\n"
           "    --data-dir DIR              where preferences and analytics output live\n"
           "    --input FILE                replay a recorded input script\n"
           "    --record FILE               record the input of this run\n"
           "    --watch                     reload changed content files at every level set-up (F5: once)\n"
           "    --screen WxH                the headless virtual screen (default 1080x1920)\n"
           "    --scene NAME                open another scene than the gameplay scene\n"
           "    --screenshot FILE           write the last rendered frame as PNG\n"
           "    --mute                      no sound (also: \"sound\": false in settings.json)\n"
           "    --profile                   at exit, print the median and p99 time of each part of the frame\n"
           "    --level-stats               after each level's autoplay line, its frames and CPU time per frame\n"
           "  bladeway prefs dump [--data-dir DIR]   print the stored preferences, one key=value a line\n"
           "  bladeway bench sim|load|frame          the benchmark scenes\n";
}

engine::Result<Options> ParseCommandLine(const std::vector<std::string>& args) {
    Options o;
    size_t i = 0;
    // Takes the argument after the current option and moves i onto it, so the loop then steps past
    // it. An argument starting with -- counts as the next option, not as a value; "-5" or an empty
    // string is taken and left to the caller's own check.
    auto value = [&](const std::string&, std::string& out) -> bool {
        if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return false;
        out = args[++i];
        return true;
    };
    auto fail = [](const std::string& msg) { return engine::Error{msg}; };

    // A subcommand counts only as the first argument. Its words run up to the first -- argument,
    // so "prefs dump --data-dir d" stores dump and leaves i at 2 for the option loop.
    if (!args.empty() && (args[0] == "prefs" || args[0] == "bench")) {
        o.command = args[0];
        i = 1;
        while (i < args.size() && args[i].rfind("--", 0) != 0) o.commandArgs.push_back(args[i++]);
    }
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v;
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--headless") o.headless = true;
        else if (a == "--autoplay") o.autoplay = true;
        else if (a == "--mute") o.mute = true;
        else if (a == "--profile") o.profile = true;
        else if (a == "--level-stats") o.levelStats = true;
        else if (a == "--frames" || a == "--levels") {
            if (!value(a, v)) return fail(a + " needs a value");
            int n = 0;
            // Negative numbers are refused because -1 in Options means that no limit was given; 0
            // is a valid limit.
            if (!ParseNumber(v, n) || n < 0) return fail(a + " takes a whole number >= 0, not '" + v + "'");
            (a == "--frames" ? o.frames : o.levels) = n;
        } else if (a == "--seed") {
            if (!value(a, v)) return fail("--seed needs a value");
            uint64_t s = 0;
            if (!ParseNumber(v, s)) return fail("--seed takes a whole number, not '" + v + "'");
            o.seed = s;
        } else if (a == "--data-dir") {
            if (!value(a, o.dataDir)) return fail("--data-dir needs a value");
            // An empty folder name would quietly fall back to the default folder and its save.
            if (o.dataDir.empty()) return fail("--data-dir needs a folder, not an empty name");
        } else if (a == "--input") {
            if (!value(a, o.inputScript)) return fail("--input needs a value");
        } else if (a == "--record") {
            if (!value(a, o.recordScript)) return fail("--record needs a value");
        } else if (a == "--scene") {
            if (!value(a, o.scene)) return fail("--scene needs a value");
            if (o.scene.empty()) return fail("--scene needs a scene's name, not an empty one");
        } else if (a == "--screenshot") {
            if (!value(a, o.screenshot)) return fail("--screenshot needs a value");
            if (o.screenshot.empty()) return fail("--screenshot needs a file, not an empty name");
        } else if (a == "--watch") {
            o.watch = true;
        } else if (a == "--screen") {
            if (!value(a, v)) return fail("--screen needs a value");
            if (!ParseScreen(v, o.screenWidth, o.screenHeight))
                return fail("--screen takes WxH, like 1080x1920, not '" + v + "'");
        } else if (o.command == "bench" && a.rfind("--", 0) == 0) {
            // Benchmark options are read by the benchmark itself.
            o.commandArgs.push_back(a);
            // At most one following word goes with the option: "bench sim --runs 5 --compare" ends
            // as sim, --runs, 5, --compare. Options matched earlier in the chain, such as
            // --frames, fill their own Options field under bench too.
            if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) o.commandArgs.push_back(args[++i]);
        } else {
            return fail("unknown option '" + a + "'");
        }
    }
    if (o.command == "prefs" && (o.commandArgs.size() != 1 || o.commandArgs[0] != "dump"))
        return fail("prefs takes one word: dump");
    // Has to come before the name check, which reads commandArgs[0].
    if (o.command == "bench" && o.commandArgs.empty()) return fail("bench needs a scene: sim, load or frame");
    if (o.command == "bench" && !IsBenchmarkName(o.commandArgs[0]))
        return fail("bench has no scene '" + o.commandArgs[0] + "'; the scenes are sim, load and frame");
    return o;
}

} // namespace bladeway_app

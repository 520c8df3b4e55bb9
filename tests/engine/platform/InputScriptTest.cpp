/*
 * Covers the text format of input scripts: parsing, the exact error messages, writing back and the
 * limits on loading from a file. Parse and Load answer with a result that is either a script or a
 * message, so the tests check Ok before they use one or the other. Write and Parse must agree on
 * the header word, which a program can replace with its own.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/platform/InputScript.h"

using namespace engine;

namespace {

TEST(InputScriptTest, HandWrittenScriptReads) {
    // A comment may stand before the header, and one may follow a statement on the same line. Two
    // events can share a frame, as frames 1 and 9 do here.
    const char* text = R"(# a tap and a drag, written by hand
app-input 1
seed 42
screen 720x1280
frame 2 0.02 0.05     # a slow second frame
1 down 0 360 640
1 up 0 360 640
5 down 1 100.5 200.25
6 move 1 100.5 400
7 up 1 100.5 400
8 scroll -1 10 10 0 -1
9 key Escape down
9 text "x \"quoted\" é"
end 20
)";
    auto r = InputScript::Parse(text, "taps.txt");
    ASSERT_TRUE(r.Ok()) << r.ErrorMessage();
    const InputScript& s = r.Value();
    EXPECT_EQ(s.seed, 42u);
    EXPECT_FALSE(s.seedDrawn);
    EXPECT_EQ(s.screen, Vec2(720, 1280));
    // Timings are kept by frame number and only for the frames the script names, so there is a
    // single entry, under key 2.
    ASSERT_EQ(s.timings.size(), 1u);
    EXPECT_FLOAT_EQ(s.timings.at(2).dt, 0.02f);
    EXPECT_EQ(s.endFrame, 20u);
    ASSERT_EQ(s.events.size(), 8u);
    EXPECT_EQ(s.events[2].frame, 5u);
    EXPECT_EQ(s.events[2].event.pointer.pointerId, 1);
    EXPECT_EQ(s.events[2].event.pointer.position, Vec2(100.5f, 200.25f));
    EXPECT_EQ(s.events[5].event.pointer.type, RawPointerEvent::Type::Scroll);
    EXPECT_EQ(s.events[5].event.pointer.scroll, Vec2(0, -1));
    EXPECT_EQ(s.events[6].event.key, Key::Escape);
    EXPECT_EQ(s.events[7].event.text, "x \"quoted\" é");

    // Writing and reading again gives the same script, float for float.
    auto again = InputScript::Parse(s.Write(), "again.txt");
    ASSERT_TRUE(again.Ok()) << again.ErrorMessage();
    // The written texts are compared, so a value that lost precision on the way through would show
    // as a different digit.
    EXPECT_EQ(again.Value().Write(), s.Write());
}

TEST(InputScriptTest, MalformedScriptsNameFileAndLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "s.txt:1: empty script: expected the header 'app-input 1'"},
        {"1 down 0 1 1\n", "s.txt:1: expected the header 'app-input 1'"},
        {"app-input 2\n", "s.txt:1: unsupported script version (this program reads version 1)"},
        {"app-input 1\n\n1 down 0 1\n", "s.txt:3: expected 'N down ID X Y'"},
        {"app-input 1\n1 down zero 1 1\n", "s.txt:2: expected 'N down ID X Y'"},
        {"app-input 1\n1 down -4 1 1\n", "s.txt:2: pointer ids are touches 0.. or mouse buttons -1, -2, -3"},
        {"app-input 1\n1 scroll -1 1 1\n", "s.txt:2: expected 'N scroll ID X Y DX DY'"},
        {"app-input 1\n1 tap 0 1 1\n", "s.txt:2: unknown event 'tap' (expected down, up, move, scroll, key or text)"},
        {"app-input 1\n1 key Hyper down\n", "s.txt:2: unknown key 'Hyper'"},
        {"app-input 1\n1 key Escape pressed\n", "s.txt:2: expected 'N key NAME down|up'"},
        {"app-input 1\n1 text \"open\n", "s.txt:2: unterminated quoted text"},
        {"app-input 1\n5 up 0 1 1\n3 up 0 1 1\n", "s.txt:3: frame 3 comes after frame 5"},
        {"app-input 1\nscreen 0x100\n", "s.txt:2: expected 'screen WxH' with positive sizes, like 'screen 1080x1920'"},
        {"app-input 1\nframe 0 0.1 0.1\n",
         "s.txt:2: expected 'frame N DT CLOCK' (N from 1, DT seconds >= 0, CLOCK seconds)"},
        {"app-input 1\nseed -1\n", "s.txt:2: expected 'seed N' or 'seed N drawn'"},
        {"app-input 1\nwait 10\n",
         "s.txt:2: unknown statement 'wait' (expected seed, screen, frame, end or 'N EVENT ...')"},
    };
    for (const auto& c : cases) {
        auto r = InputScript::Parse(c.text, "s.txt");
        ASSERT_FALSE(r.Ok()) << c.text;
        EXPECT_EQ(r.ErrorMessage(), c.error);
    }
}

// The header word is the program's own: written and required as given, never a built-in name.
TEST(InputScriptTest, TheProgramNamesTheHeader) {
    const InputScriptFormat tapes{"tapes-input"};
    InputScript s;
    s.seed = 3;
    // A script with just a seed writes two lines; the screen and the end frame, which were not
    // set, are left out.
    EXPECT_EQ(s.Write(tapes), "tapes-input 1\nseed 3\n");
    EXPECT_TRUE(InputScript::Parse(s.Write(tapes), "t.txt", tapes).Ok());
    // The same script written with the default header must be refused by a reader that expects
    // "tapes-input".
    auto other = InputScript::Parse(s.Write(), "t.txt", tapes);
    ASSERT_FALSE(other.Ok());
    EXPECT_EQ(other.ErrorMessage(), "t.txt:1: expected the header 'tapes-input 1'");
    EXPECT_EQ(InputScript::Parse("", "t.txt", tapes).ErrorMessage(),
              "t.txt:1: empty script: expected the header 'tapes-input 1'");
}

TEST(InputScriptTest, MissingFileIsNamed) {
    auto r = InputScript::Load("/nonexistent/taps.txt");
    ASSERT_FALSE(r.Ok());
    EXPECT_EQ(r.ErrorMessage(), "/nonexistent/taps.txt: cannot open the input script");
}

// A file that never ends, or one far larger than any recording, is refused once the limit is read.
TEST(InputScriptTest, AScriptBeyondTheSizeLimitIsRefusedNamingTheFile) {
    // This device has no end and no useful size to ask for, so the limit has to be applied while
    // reading. A loader that read everything first would not return.
    auto endless = InputScript::Load("/dev/zero");
    ASSERT_FALSE(endless.Ok());
    EXPECT_EQ(endless.ErrorMessage(),
              "/dev/zero: the input script is larger than 64 MB, more than a recording holds; it is not read");

    test::TempDir dir;
    const std::string path = dir.File("long.input");
    {
        // The stream lives in a block of its own so that it is flushed and closed before Load
        // opens the file.
        std::ofstream out(path, std::ios::binary);
        out << "bladeway-input 1\n";
        const std::string line = "1 timing 0.016 0.016\n";
        // Counts just the repeated lines and goes on while the sum is at or below the limit, so
        // the file ends up larger than MaxBytes even without its header.
        for (size_t written = 0; written <= InputScript::MaxBytes; written += line.size()) out << line;
    }
    auto big = InputScript::Load(path);
    ASSERT_FALSE(big.Ok());
    EXPECT_EQ(big.ErrorMessage().rfind(path + ": the input script is larger than 64 MB", 0), 0u) << big.ErrorMessage();
}

} // namespace

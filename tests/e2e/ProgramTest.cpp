/*
 * Runs the whole program through RunBladeway with an argument list, and in places extra
 * environment entries, then judges it by its exit code, its two output streams and the files it
 * leaves behind. Three exit codes are told apart: 0 for a run that ends well, 1 for valid
 * arguments whose run cannot go on, 2 for arguments refused before anything runs. Tests that keep
 * data on disk pass a temporary folder as the data directory, so no test starts from another's
 * saves. Some prepare that folder first with a damaged file, a filled store or an input script.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "TestSupport.h"
#include "engine/io/Preferences.h"

namespace fs = std::filesystem;
using test::RunBladeway;

namespace {

TEST(ProgramTest, HeadlessRunOfAFewFramesInATemporaryDataDir) {
    test::TempDir dir;
    auto run = RunBladeway({"--headless", "--frames", "5", "--seed", "7", "--data-dir", dir.Path()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(fs::exists(dir.File("prefs.db")));
}

// The sound switch of the wrong type is the game settings' one warning; the file's ads member,
// which reads, is no concern of theirs and the sound switch none of the ads'.
TEST(ProgramTest, ADamagedSettingsFileIsOneWarningAndTheRunGoesOnUntouched) {
    test::TempDir dir;
    const std::string file = R"({"sound": "off", "ads": {"fillRate": 0.5}})";
    test::WriteFile(dir.File("settings.json"), file);
    // The second pass merely repeats --headless, which fills the slot without changing the run, so
    // the warning is checked both with and without --mute. Both passes share one folder, so the
    // second also reads what the first left there.
    for (const char* mute : {"--mute", "--headless"}) {
        auto run = RunBladeway({"--headless", mute, "--frames", "3", "--seed", "7", "--data-dir", dir.Path()});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        ASSERT_EQ(run.ErrLines().size(), 1u) << run.err;
        // rfind with position 0 can match only at the start, so comparing with 0 means "begins
        // with"; the tests below use the same idiom.
        EXPECT_EQ(run.ErrLines()[0].rfind(dir.File("settings.json") + ": ", 0), 0u) << run.err;
        EXPECT_NE(run.ErrLines()[0].find("/sound: expected true or false"), std::string::npos) << run.err;
    }
    EXPECT_EQ(test::ReadFile(dir.File("settings.json")), file);
}

TEST(ProgramTest, UsageErrorsExitTwoWithAUsageLine) {
    // Covers an option without its value, values of the wrong form, empty paths and names, a bare
    // or unknown subcommand, and an option that bench does not take.
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"--headless", "--frames"},
        {"--frames", "many"},
        {"--seed", "--headless"},
        {"--screen", "100by200"},
        {"prefs"},
        {"prefs", "show"},
        {"--headless", "--data-dir", ""},
        {"prefs", "dump", "--data-dir", ""},
        {"bench", "nosuch"},
        {"bench", "simulation", "--frames", "3"},
        {"--headless", "--scene", ""},
        {"--headless", "--screenshot", ""},
    };
    for (const auto& args : cases) {
        auto run = RunBladeway(args);
        EXPECT_EQ(run.exitCode, 2) << args[0];
        const auto lines = run.ErrLines();
        // This has to be an ASSERT because both lines are indexed next. A failure leaves the whole
        // test, so the remaining cases are not tried.
        ASSERT_EQ(lines.size(), 2u) << run.err;
        EXPECT_EQ(lines[0].rfind("bladeway: ", 0), 0u);
        EXPECT_EQ(lines[1].rfind("usage: bladeway", 0), 0u);
        EXPECT_EQ(run.out, "");
    }
}

// What the content or the file system must have for a run is checked before the run starts, as a
// usage error: an unknown scene names the scenes there are, a picture that cannot be written says why.
TEST(ProgramTest, AnUnknownSceneOrAScreenshotThatCannotBeWrittenStopsBeforeTheRun) {
    test::TempDir dir;
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    // "Showcas" is one letter short of a real scene, so accepting a mere prefix of a name would
    // fail here. The expected texts are compared as beginnings only, which leaves the scene list
    // free to grow after Level_0.
    const Case cases[] = {
        {{"--headless", "--scene", "Showcas"}, "no scene 'Showcas'; the scenes are Gameplay, Level_0,"},
        {{"--headless", "--frames", "2", "--screenshot", dir.File("missing/shot.png")},
         "--screenshot " + dir.File("missing/shot.png") + ": the folder " + dir.File("missing") + " does not exist"},
        {{"--headless", "--frames", "2", "--screenshot", dir.Path()}, "--screenshot " + dir.Path() + ": is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        auto args = c.args;
        // The data folder is a child that does not exist yet; only so can its absence afterwards
        // show that the run never started.
        args.insert(args.end(), {"--data-dir", dir.File("data")});
        auto run = RunBladeway(args);
        EXPECT_EQ(run.exitCode, 2);
        const auto lines = run.ErrLines();
        ASSERT_EQ(lines.size(), 2u) << run.err;
        EXPECT_EQ(lines[0].rfind("bladeway: " + c.says, 0), 0u) << lines[0];
        EXPECT_EQ(lines[1].rfind("usage: bladeway", 0), 0u);
        EXPECT_EQ(run.out, "") << "nothing ran";
        EXPECT_FALSE(std::filesystem::exists(dir.File("data"))) << "no data folder was made";
    }
    // The name asked for shares nothing with "Showcase", so a match can come only from the listed
    // scenes.
    auto listed = RunBladeway({"--headless", "--scene", "Nope"});
    EXPECT_NE(listed.err.find("Showcase"), std::string::npos) << listed.err;
}

// A game in a window on a machine without a display stops at once with one line naming the ways
// to play there, instead of an invisible game that never ends.
TEST(ProgramTest, AWindowWithoutADisplayFailsAtOnceNamingHeadlessAndXvfb) {
    test::TempDir dir;
    // Leaving out --headless asks for a window. The variables are emptied so that a display or
    // video driver inherited from the tester's session cannot let the window open after all.
    auto run =
        RunBladeway({"--frames", "5", "--data-dir", dir.Path()}, {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="});
    EXPECT_EQ(run.exitCode, 1);
    const auto lines = run.ErrLines();
    ASSERT_EQ(lines.size(), 1u) << run.err;
    EXPECT_EQ(lines[0].rfind("bladeway: cannot open a window: no display", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("make headless"), std::string::npos);
    EXPECT_NE(lines[0].find("xvfb-run"), std::string::npos);
    EXPECT_EQ(run.out, "");
}

TEST(ProgramTest, AnInputScriptThatNeverEndsIsRefusedNamingIt) {
    test::TempDir dir;
    // /dev/zero delivers bytes without end, so the program returns only if it stops reading at a
    // limit.
    auto run = RunBladeway({"--headless", "--input", "/dev/zero", "--data-dir", dir.Path()});
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_EQ(run.ErrLines(),
              std::vector<std::string>{
                  "/dev/zero: the input script is larger than 64 MB, more than a recording holds; it is not read"});
}

// Every level scene of the catalogue broken: a headless run says so and ends, exit 1 (the frame
// limit only guards the test).
TEST(ProgramTest, AHeadlessRunWithNoLevelSceneThatLoadsEndsWithExitOne) {
    test::TempDir dir;
    const std::string content = dir.File("content");
    fs::create_directories(content);
    // File names are taken from the real scenes folder, so a newly added level is broken too. Each
    // copy is JSON cut off inside an array.
    for (const auto& entry : fs::directory_iterator(fs::path(BW_SOURCE_CONTENT_DIR) / "scenes"))
        if (entry.path().filename().string().starts_with("Level_"))
            test::WriteFile(content + "/" + entry.path().filename().string(), "{\"objects\": [");
    // The folder of broken scenes comes last in the list; the expected failure depends on its
    // files standing in for those of the same name in the earlier folders.
    const std::string roots =
        std::string("BLADEWAY_CONTENT=") + BW_SOURCE_CONTENT_DIR + ":" + BW_GENERATED_CONTENT_DIR + ":" + content;
    for (const char* bot : {"--autoplay", "--headless"}) {
        auto run = RunBladeway(
            {"--headless", bot, "--levels", "1", "--frames", "3000", "--seed", "1", "--data-dir", dir.File("data")},
            {roots});
        EXPECT_EQ(run.exitCode, 1) << run.err;
        ASSERT_FALSE(run.ErrLines().empty());
        // Only the last line is compared, since other errors may come before it. The check for an
        // empty list above keeps back() valid.
        EXPECT_EQ(run.ErrLines().back(), "LevelController: no level scene of the catalogue can be loaded");
    }
}

TEST(ProgramTest, HelpListsTheOptions) {
    auto run = RunBladeway({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("--data-dir DIR"), std::string::npos);
}

TEST(ProgramTest, PrefsDumpPrintsSortedEntries) {
    test::TempDir dir;
    {
        // The inner block destroys the store's handle before the program opens the same file.
        auto p = engine::Preferences::Open(dir.File("prefs.db"));
        ASSERT_TRUE(p.Ok());
        // Keys are written as b, a, c, so the expected a, b, c cannot come from insertion order.
        p.Value()->SetString("b", "two words");
        p.Value()->SetInt("a", 1);
        p.Value()->SetFloat("c", 0.5f);
    }
    auto run = RunBladeway({"prefs", "dump", "--data-dir", dir.Path()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "a=1\nb=two words\nc=0.5\n");
}

TEST(ProgramTest, DamagedPreferencesAreKeptAndTheGameStartsWithDefaults) {
    test::TempDir dir;
    test::WriteFile(dir.File("prefs.db"), "garbage that is not a database, long enough to be read as a header!!");
    auto run = RunBladeway({"--headless", "--frames", "3", "--seed", "1", "--data-dir", dir.Path()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const auto errors = run.ErrLines();
    ASSERT_EQ(errors.size(), 1u) << run.err;
    EXPECT_NE(errors[0].find(dir.File("prefs.db")), std::string::npos);
    // Counts files that have both the set-aside name and the original bytes; exactly one means the
    // damaged store was kept and not overwritten.
    int aside = 0;
    for (auto& e : fs::directory_iterator(dir.Path()))
        if (e.path().filename().string().rfind("prefs.db.damaged-", 0) == 0 &&
            test::ReadFile(e.path().string()).rfind("garbage", 0) == 0)
            ++aside;
    EXPECT_EQ(aside, 1);
}

TEST(ProgramTest, DataDirectoryThatCannotBeMadeExitsOneNamingIt) {
    test::TempDir dir;
    test::WriteFile(dir.File("file"), "x");
    // The parent is a regular file, so creating a folder below it fails whatever rights the user
    // has.
    const std::string bad = dir.File("file/data");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--headless", "--frames", "1", "--data-dir", bad},
          std::vector<std::string>{"prefs", "dump", "--data-dir", bad}}) {
        auto run = RunBladeway(args);
        EXPECT_EQ(run.exitCode, 1);
        const auto lines = run.ErrLines();
        ASSERT_EQ(lines.size(), 1u) << run.err;
        EXPECT_NE(lines[0].find(bad), std::string::npos);
    }
}

TEST(ProgramTest, SameSeedGivesTheSameLog) {
    // Separate folders keep the second run from continuing the first one's progress.
    test::TempDir a, b;
    auto first = RunBladeway({"--headless", "--frames", "30", "--seed", "42", "--data-dir", a.Path()});
    auto second = RunBladeway({"--headless", "--frames", "30", "--seed", "42", "--data-dir", b.Path()});
    EXPECT_EQ(first.exitCode, 0);
    EXPECT_EQ(first.out, second.out);
}

} // namespace

namespace {

// A tap anywhere on the screen reaches the input surface through the pointer event system, past
// the course, walls and targets that stand between the camera and the surface.
TEST(ProgramTest, ReplayedTapStartsTheRunAndADragSteersItToTheFinish) {
    test::TempDir dir;
    // The tap at frames 30 to 32 starts the run. The drag presses at x 540, goes 160 to the right
    // by frame 80, then to 140 left of the press by frame 120, and holds there until frame 500.
    test::WriteFile(dir.File("drag.txt"), "bladeway-input 1\n"
                                          "30 down 0 540 960\n32 up 0 540 960\n"
                                          "60 down 0 540 600\n80 move 0 700 600\n120 move 0 400 600\n500 up 0 400 600\n"
                                          "end 900\n");
    auto run = RunBladeway({"--headless", "--input", dir.File("drag.txt"), "--seed", "1", "--data-dir", dir.Path()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("Lvl started 0\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Lvl up to 1\n"), std::string::npos) << run.out;
}

} // namespace

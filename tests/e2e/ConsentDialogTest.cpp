// The consent dialog of a first run takes every tap while it shows: scripted taps beside it, on
// "TAP TO PLAY" and at the top of the screen, do not start the level behind it; once CONTINUE is
// pressed, a tap starts the level.
#include <gtest/gtest.h>

#include "TestSupport.h"

using test::RunBladeway;

namespace {

TEST(ConsentDialog, ATapBesideTheDialogDoesNotStartTheLevelBehindIt) {
    // The dialog opens half a second in (the ads service's start-up); at 1080x1920 its CONTINUE
    // button is centred 610 px above the bottom edge.
    const std::string taps = "bladeway-input 1\n"
                             "screen 1080x1920\n"
                             "60 down 0 540 100\n60 up 0 540 100\n"
                             "61 down 0 540 1800\n61 up 0 540 1800\n"
                             "90 down 1 540 610\n90 up 1 540 610\n"
                             "120 down 0 540 960\n120 up 0 540 960\n";
    struct Case {
        const char* end;
        bool started;
    };
    for (const Case& c : {Case{"end 110\n", false}, Case{"end 130\n", true}}) {
        SCOPED_TRACE(c.end);
        test::TempDir dir;
        test::WriteFile(dir.File("taps.txt"), taps + c.end);
        auto run =
            RunBladeway({"--headless", "--seed", "3", "--data-dir", dir.File("data"), "--input", dir.File("taps.txt")});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out.find("Lvl started 0") != std::string::npos, c.started) << run.out;
        const auto dump = RunBladeway({"prefs", "dump", "--data-dir", dir.File("data")}).out;
        EXPECT_NE(dump.find("accepted=1"), std::string::npos) << "CONTINUE answered the dialog: " << dump;
    }
}

} // namespace

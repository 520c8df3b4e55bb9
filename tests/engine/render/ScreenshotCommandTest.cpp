// bladeway --screenshot, run as a user runs it: headless through an offscreen GL context.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <filesystem>

#include "RenderTestSupport.h"
#include "TestSupport.h"

namespace fs = std::filesystem;
using test::RunBladeway;

namespace {

TEST(ScreenshotCommandTest, HeadlessScreenshotOfTheShowcase) {
    // The probe context lives only inside this if statement, so it is gone before the child
    // process makes its own.
    if (auto gl = render_test::Offscreen(8, 8); !gl)
        BW_SKIP_OR_FAIL_IN_CI("no GL context can be made here: " << gl.ErrorMessage());
    test::TempDir dir;
    const std::string png = dir.File("shot.png");
    auto run = RunBladeway({"--headless", "--scene", "RenderShowcase", "--frames", "3", "--screen", "90x160", "--seed",
                            "1", "--data-dir", dir.Path(), "--screenshot", png});
    // Fatal, since a failed run leaves no picture to open below; the child's error text is shown
    // instead.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    int w = 0, h = 0, n = 0;
    // The last argument asks for four bytes per pixel whatever the file holds, so the third pixel
    // of the top row starts at byte (0 * 90 + 2) * 4 = 8.
    unsigned char* px = stbi_load(png.c_str(), &w, &h, &n, 4);
    ASSERT_TRUE(px) << "a PNG was written";
    EXPECT_EQ(w, 90);
    EXPECT_EQ(h, 160);
    // The top row is the showcase's sky colour, #cfe3f5 (fogged course far away or the clear colour).
    const unsigned char* top = px + (0 * w + 2) * 4;
    EXPECT_NEAR(top[0], 0xcf, 3);
    EXPECT_NEAR(top[1], 0xe3, 3);
    EXPECT_NEAR(top[2], 0xf5, 3);
    stbi_image_free(px);
}

TEST(ScreenshotCommandTest, NoGraphicsFallsBackToHeadlessAndFailsTheScreenshot) {
    test::TempDir dir;
    // SDL's dummy video driver has no GL: the run goes on headless, the screenshot cannot be made.
    auto run = RunBladeway({"--headless", "--frames", "2", "--data-dir", dir.Path(), "--screenshot", dir.File("x.png")},
                           {"SDL_VIDEODRIVER=dummy"});
    EXPECT_EQ(run.exitCode, 1);
    const auto lines = run.ErrLines();
    // Fatal, because the checks below index both lines.
    ASSERT_EQ(lines.size(), 2u) << run.err;
    EXPECT_NE(lines[0].find("no offscreen graphics"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("no frame was rendered"), std::string::npos) << lines[1];
    EXPECT_FALSE(fs::exists(dir.File("x.png")));

    // Without --headless there is nothing to fall back to: the same missing graphics now end the
    // run with a single error line.
    auto window = RunBladeway({"--frames", "2", "--data-dir", dir.Path()}, {"SDL_VIDEODRIVER=dummy"});
    EXPECT_EQ(window.exitCode, 1);
    EXPECT_EQ(window.ErrLines().size(), 1u) << window.err;
    EXPECT_NE(window.err.find("bladeway: cannot open a window: "), std::string::npos) << window.err;
}

} // namespace

namespace {

TEST(ScreenshotCommandTest, WindowedRunUnderXvfbShowsAPortraitWindow) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) BW_SKIP_OR_FAIL_IN_CI("xvfb-run is not installed");
    test::TempDir dir;
    const std::string png = dir.File("window.png");
    // The pieces below open and close the single quotes between them, giving '<exe>' --scene ...
    // --data-dir '<dir>' --screenshot '<png>' >'<out>' 2>&1. Adding or reordering a piece has to
    // keep the quotes paired, and no path may contain one itself.
    std::string cmd = "xvfb-run -a -s '-screen 0 1280x1024x24' '";
    for (const std::string& part :
         {std::string(BW_BLADEWAY_EXE), std::string("' --scene RenderShowcase --frames 5 --seed 1 --data-dir '"),
          dir.Path(), std::string("' --screenshot '"), png, std::string("' >'"), dir.File("out.txt"),
          std::string("' 2>&1")})
        cmd += part;
    const int rc = std::system(cmd.c_str());
    // The run's output went to a file, so that file is read back to explain a failure.
    ASSERT_EQ(rc, 0) << test::ReadFile(dir.File("out.txt"));
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(png.c_str(), &w, &h, &n, 4);
    ASSERT_TRUE(px);
    stbi_image_free(px);
    EXPECT_NEAR(static_cast<double>(w) / h, 9.0 / 16.0, 0.01) << w << "x" << h;
    // 1024 * 0.85 is 870.4, so heights from 869 to 872 pass; at 870 the 9:16 shape gives a width
    // of about 489.
    EXPECT_NEAR(h, 1024 * 0.85, 2) << "most of the display's height";
}

} // namespace

// The in-run indicators as the program draws them: a headless shot of the first frames.
#include <stb/stb_image.h>

#include "../../../engine/render/RenderTestSupport.h"
#include "TestSupport.h"

TEST(IndicatorsScreenshot, TheProgressBarIsDrawnAtItsStartWidth) {
    if (auto gl = render_test::Offscreen(8, 8); !gl)
        BW_SKIP_OR_FAIL_IN_CI("no GL context can be made here: " << gl.ErrorMessage());
    test::TempDir dir;
    const std::string png = dir.File("shot.png");
    auto run = test::RunBladeway({"--headless", "--frames", "3", "--screen", "540x960", "--seed", "1", "--data-dir",
                                  dir.Path(), "--screenshot", png});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(png.c_str(), &w, &h, &n, 4);
    ASSERT_TRUE(px);
    ASSERT_EQ(w, 540);
    auto at = [&](int x, int yFromTop) { return px + (yFromTop * w + x) * 4; };
    auto yellow = [&](int x, int y) { return at(x, y)[0] > 200 && at(x, y)[1] > 170 && at(x, y)[2] < 110; };
    // Half the reference resolution: the bar spans x 110..430 at 100 px from the top, its fill
    // starts 3 px inside the left end and is 14 px wide before the runner moves.
    EXPECT_TRUE(yellow(118, 100)) << "the fill's start nub";
    EXPECT_FALSE(yellow(300, 100)) << "the rest of the bar is still empty";
    EXPECT_FALSE(yellow(118, 120)) << "below the bar";
    stbi_image_free(px);
}

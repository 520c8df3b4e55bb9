// The windows as the program draws them on screens of every shape: phones from 9:16 to 9:21, a
// tablet both ways round, a 16:9 window and a small landscape one. On each, the start window's
// "TAP TO PLAY" lies between the runner and the enemies, its one money counter at the top right,
// its sound switch at the top left; and the result's card and CONTINUE are whole on the screen.
// Positions follow the windows' layout: a 1080x1440 reference at Expand, scale min(W/1080, H/1440).
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <algorithm>
#include <memory>

#include "TestSupport.h"

namespace {

struct ShapeShot {
    int w = 0, h = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> px{nullptr, stbi_image_free};
    explicit ShapeShot(const std::string& png) {
        int n = 0;
        px.reset(stbi_load(png.c_str(), &w, &h, &n, 3));
    }
    // Pixels passing a test in a box given in pixels from the top-left corner.
    template <class Pred> int Count(float x0, float y0, float x1, float y1, Pred pred) const {
        int n = 0;
        for (int y = std::max(0, static_cast<int>(y0)); y < std::min(h, static_cast<int>(y1)); ++y)
            for (int x = std::max(0, static_cast<int>(x0)); x < std::min(w, static_cast<int>(x1)); ++x) {
                const unsigned char* p = px.get() + (static_cast<size_t>(y) * static_cast<size_t>(w) + x) * 3;
                n += pred(p[0], p[1], p[2]);
            }
        return n;
    }
};

bool WhitePixel(int r, int g, int b) { return r > 235 && g > 235 && b > 235; }
bool YellowPixel(int r, int g, int b) { return r > 220 && g > 170 && b < 90; }
bool GreenPixel(int r, int g, int b) { return g > r + 60 && g > b + 25; }

TEST(ScreenShapesPictures, TheStartAndTheResultAreWholeOnEveryShape) {
    struct Shape {
        int w, h;
    };
    for (Shape s : {Shape{720, 1280}, Shape{720, 1600}, Shape{540, 1260}, Shape{768, 1024}, Shape{1024, 768},
                    Shape{1280, 720}, Shape{1000, 600}}) {
        const std::string size = std::to_string(s.w) + "x" + std::to_string(s.h);
        SCOPED_TRACE(size);
        test::TempDir dir;
        const std::vector<std::string> common = {"--headless", "--seed", "1", "--screen", size};
        auto run = [&](std::vector<std::string> more, const std::string& png) {
            std::vector<std::string> args = common;
            args.insert(args.end(), more.begin(), more.end());
            args.insert(args.end(), {"--screenshot", dir.File(png)});
            return test::RunBladeway(args);
        };
        // The start before the consent dialog comes up; the result 26 frames after it showed.
        auto start = run({"--frames", "20", "--data-dir", dir.File("start")}, "start.png");
        if (start.exitCode == 1 && start.err.find("no offscreen graphics") != std::string::npos)
            BW_SKIP_OR_FAIL_IN_CI("no offscreen GL context here: " << start.err);
        ASSERT_EQ(start.exitCode, 0) << start.err;
        auto result = run({"--autoplay", "--frames", "608", "--data-dir", dir.File("result")}, "result.png");
        ASSERT_EQ(result.exitCode, 0) << result.err;

        const float u = std::min(static_cast<float>(s.w) / 1080, static_cast<float>(s.h) / 1440); // px per unit
        const float cx = static_cast<float>(s.w) / 2, cy = static_cast<float>(s.h) / 2, h = static_cast<float>(s.h);
        const ShapeShot startShot(dir.File("start.png"));
        ASSERT_TRUE(startShot.px);
        // "TAP TO PLAY" (100 units tall, 0.45 of the height up): its white letters, all inside their band.
        const float tapY = h * 0.55f;
        EXPECT_GT(startShot.Count(cx - 450 * u, tapY - 50 * u, cx + 450 * u, tapY + 50 * u, WhitePixel), 800 * u * u)
            << "TAP TO PLAY";
        // The money counter's coin at the top right, the sound switch's plate at the top left.
        EXPECT_GT(startShot.Count(s.w - 278 * u, 82 * u, s.w - 222 * u, 138 * u, YellowPixel), 1500 * u * u) << "coin";
        const auto plate = [](int r, int g, int b) { return b > r + 20 && b > g + 20 && r < 120 && b < 150; };
        EXPECT_GT(startShot.Count(40 * u, 62 * u, 280 * u, 158 * u, plate), 8000 * u * u) << "sound switch";

        const ShapeShot end(dir.File("result.png"));
        ASSERT_TRUE(end.px);
        // The card's green either side of the money, and CONTINUE's yellow low on the card.
        EXPECT_GT(end.Count(cx - 430 * u, cy - 40 * u, cx - 380 * u, cy + 40 * u, GreenPixel), 3000 * u * u) << "card";
        EXPECT_GT(end.Count(cx - 300 * u, cy + 460 * u, cx - 200 * u, cy + 540 * u, YellowPixel), 7000 * u * u)
            << "CONTINUE";
    }
}

} // namespace

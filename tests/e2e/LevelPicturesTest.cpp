// The two reference pictures of docs/screenshots, made as they are made for the docs: the program,
// headless with the bot, a fixed seed and screen. A run of the first level in progress shows the
// course under the runner, enemies cut to pieces and the in-run indicators; the end of the level
// shows the result window. Skipped where no offscreen GL context can be made.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <memory>

#include "TestSupport.h"

using test::RunBladeway;

namespace {

struct Rgb {
    int r, g, b;
};

class Picture {
public:
    explicit Picture(const std::string& png) : px_(stbi_load(png.c_str(), &w_, &h_, &n_, 3), stbi_image_free) {}
    bool Loaded() const { return px_ != nullptr; }
    int Width() const { return w_; }
    int Height() const { return h_; }
    // The pixel at a fraction of the width from the left and of the height from the top.
    Rgb At(float fx, float fy) const {
        const int x = static_cast<int>(fx * static_cast<float>(w_)), y = static_cast<int>(fy * static_cast<float>(h_));
        const unsigned char* p = px_.get() + (static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)) * 3;
        return {p[0], p[1], p[2]};
    }
    // Pixels in a region whose colour passes a test.
    template <class Pred> int Count(float x0, float y0, float x1, float y1, Pred pred) const {
        int n = 0;
        for (float y = y0; y < y1; y += 1.0f / static_cast<float>(h_))
            for (float x = x0; x < x1; x += 1.0f / static_cast<float>(w_)) n += pred(At(x, y));
        return n;
    }

private:
    int w_ = 0, h_ = 0, n_ = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> px_;
};

// The commands of docs/game.md ("Reference pictures"), writing into a folder of the test.
test::ProgramRun Shoot(const test::TempDir& dir, const std::string& png, std::vector<std::string> until) {
    std::vector<std::string> args = {"--headless", "--autoplay", "--seed", "1", "--screen", "540x960",
                                     "--data-dir", dir.File(png + ".data"), "--screenshot", dir.File(png)};
    args.insert(args.end(), until.begin(), until.end());
    return RunBladeway(args);
}

bool NoGraphics(const test::ProgramRun& run) { return run.exitCode == 1 && run.err.find("no offscreen graphics") != std::string::npos; }

TEST(LevelPictures, ARunInProgressAndTheResultWindow) {
    test::TempDir dir;
    auto run = Shoot(dir, "run.png", {"--frames", "150"});
    if (NoGraphics(run)) BW_SKIP_OR_FAIL_IN_CI("no offscreen GL context here: " << run.err);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto result = Shoot(dir, "result.png", {"--levels", "1"});
    ASSERT_EQ(result.exitCode, 0) << result.err;

    const Picture shot(dir.File("run.png"));
    ASSERT_TRUE(shot.Loaded());
    ASSERT_EQ(shot.Width(), 540);
    ASSERT_EQ(shot.Height(), 960);
    // Just below the runner's feet (it runs in the lower third): the pale course (#f3e6d8, lit), not the sky or a wall.
    const Rgb course = shot.At(0.5f, 0.8f);
    EXPECT_NEAR(course.r, 245, 12);
    EXPECT_NEAR(course.g, 227, 12);
    EXPECT_NEAR(course.b, 212, 12);
    // The progress bar across the top: filled (yellow) over the first part of the course run so
    // far, its dark backing beyond.
    const Rgb filled = shot.At(0.25f, 0.104f), ahead = shot.At(0.7f, 0.104f);
    EXPECT_TRUE(filled.r > 220 && filled.g > 180 && filled.b < 110) << filled.r << "," << filled.g << "," << filled.b;
    EXPECT_TRUE(ahead.b > 120 && ahead.r < 200) << "backing: " << ahead.r << "," << ahead.g << "," << ahead.b;
    // The level's red enemies ahead of the runner, standing and in pieces.
    const int red = shot.Count(0.1f, 0.3f, 0.9f, 0.65f, [](Rgb c) { return c.r > 150 && c.g < 80 && c.b < 90; });
    EXPECT_GT(red, 500) << "red enemy pixels ahead of the runner";

    const Picture end(dir.File("result.png"));
    ASSERT_TRUE(end.Loaded());
    // The win panel's green plate at the centre of the screen and the yellow continue button below.
    const Rgb panel = end.At(0.5f, 0.5f);
    EXPECT_GT(panel.g, panel.r + 60);
    EXPECT_GT(panel.g, panel.b + 25);
    const Rgb button = end.At(0.5f, 0.82f);
    EXPECT_GT(button.r, 220);
    EXPECT_GT(button.g, 170);
    EXPECT_LT(button.b, 80);
}

} // namespace

// The reference pictures of docs/screenshots, made as they are made for the docs: the program,
// headless (with the bot but for the start screen), a fixed seed and screen. The start screen
// before the second level, a run of the first level in progress, fury on the third level, the
// quick-time points pop on the first level's boss, and the result window after it. Skipped where
// no offscreen GL context can be made.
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
        const unsigned char* p =
            px_.get() + (static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)) * 3;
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

// The commands of docs/game.md ("Reference pictures"), writing into a folder of the test: first
// `played` levels by the bot into the picture's own data folder (none: a fresh save), then the
// picture's run, by the bot unless `bot` is false.
test::ProgramRun Shoot(const test::TempDir& dir, const std::string& png, std::vector<std::string> until, int played = 0,
                       bool bot = true) {
    const std::vector<std::string> common = {"--headless",           "--seed", "1", "--screen", "540x960", "--data-dir",
                                             dir.File(png + ".data")};
    if (played > 0) {
        std::vector<std::string> before = common;
        before.insert(before.end(), {"--autoplay", "--levels", std::to_string(played)});
        if (auto run = RunBladeway(before); run.exitCode != 0) return run;
    }
    std::vector<std::string> args = common;
    if (bot) args.push_back("--autoplay");
    args.insert(args.end(), {"--screenshot", dir.File(png)});
    args.insert(args.end(), until.begin(), until.end());
    return RunBladeway(args);
}

bool NoGraphics(const test::ProgramRun& run) {
    return run.exitCode == 1 && run.err.find("no offscreen graphics") != std::string::npos;
}

TEST(LevelPictures, ARunInProgressAndTheResultWindow) {
    test::TempDir dir;
    auto run = Shoot(dir, "run.png", {"--frames", "150"});
    if (NoGraphics(run)) BW_SKIP_OR_FAIL_IN_CI("no offscreen GL context here: " << run.err);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Half a second into the result window, its count-up done, before the bot continues.
    auto result = Shoot(dir, "result.png", {"--frames", "609"});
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
    // A cut reads at a glance at a phone's size: the hit's hot sparks, white through yellow to
    // orange, a burst of them on the pale course, and the blades' violet trails beside the runner.
    const int hot = shot.Count(0.1f, 0.4f, 0.9f, 0.9f, [](Rgb c) { return c.r > 240 && c.g > 120 && c.b < 110; });
    EXPECT_GT(hot, 300) << "hot spark pixels of the latest cut";
    const int trails = shot.Count(0.1f, 0.4f, 0.9f, 0.9f, [](Rgb c) { return c.b > 200 && c.g < 170 && c.r > 90; });
    EXPECT_GT(trails, 800) << "violet trail pixels";
    // The runner stands on its soft shadow: darker course just under its feet than a step behind.
    const Rgb underFeet = shot.At(0.5f, 0.74f), behind = shot.At(0.5f, 0.8f);
    EXPECT_LT(underFeet.r + underFeet.g + underFeet.b + 90, behind.r + behind.g + behind.b) << "no shadow";

    const Picture end(dir.File("result.png"));
    ASSERT_TRUE(end.Loaded());
    // The win panel's green plate across the middle of the screen, opaque (the same green where the
    // runner stands behind it as beside it), and the yellow continue button low on it.
    const Rgb panel = end.At(0.15f, 0.5f), overRunner = end.At(0.5f, 0.66f);
    EXPECT_GT(panel.g, panel.r + 60);
    EXPECT_GT(panel.g, panel.b + 25);
    EXPECT_NEAR(overRunner.g, panel.g, 6) << "the runner shows through the card";
    EXPECT_NEAR(overRunner.r, panel.r, 6) << "the runner shows through the card";
    const Rgb button = end.At(0.25f, 0.76f);
    EXPECT_GT(button.r, 220);
    EXPECT_GT(button.g, 170);
    EXPECT_LT(button.b, 80);

    // Three quarters of a second into the result (the bot's first level replayed past its end, so
    // nobody continues): the confetti falls in front of the card, pink, blue and purple over its green.
    const std::vector<std::string> common = {"--headless", "--seed", "1", "--screen", "540x960"};
    std::vector<std::string> played = common;
    played.insert(played.end(), {"--autoplay", "--levels", "1", "--data-dir", dir.File("played"), "--record",
                                 dir.File("level.input")});
    ASSERT_EQ(RunBladeway(played).exitCode, 0);
    const auto script = test::SplitLines(test::ReadFile(dir.File("level.input")));
    ASSERT_FALSE(script.empty());
    const int resultFrame = std::stoi(script.back().substr(4)); // "end N": the frame that showed the result
    std::vector<std::string> replay = common;
    replay.insert(replay.end(), {"--input", dir.File("level.input"), "--data-dir", dir.File("replayed"), "--frames",
                                 std::to_string(resultFrame + 45), "--screenshot", dir.File("confetti.png")});
    ASSERT_EQ(RunBladeway(replay).exitCode, 0);
    const Picture confetti(dir.File("confetti.png"));
    ASSERT_TRUE(confetti.Loaded());
    const int pieces = confetti.Count(0.1f, 0.17f, 0.9f, 0.7f, [](Rgb c) {
        return (c.b > 200 && c.r < 150 && c.g < 230) || (c.r > 170 && c.b > 200 && c.g < 170) ||
               (c.r > 230 && c.g < 120 && c.b < 150);
    });
    EXPECT_GT(pieces, 200) << "confetti pixels over the card";
}

namespace {
bool White(Rgb c) { return c.r > 240 && c.g > 240 && c.b > 240; }
} // namespace

TEST(LevelPictures, TheStartScreenFuryAndTheQuickTimePoints) {
    test::TempDir dir;
    auto start = Shoot(dir, "start.png", {"--frames", "30"}, 1, false);
    if (NoGraphics(start)) BW_SKIP_OR_FAIL_IN_CI("no offscreen GL context here: " << start.err);
    ASSERT_EQ(start.exitCode, 0) << start.err;
    auto fury = Shoot(dir, "fury.png", {"--frames", "489"}, 2);
    ASSERT_EQ(fury.exitCode, 0) << fury.err;
    // The bot taps at 0.47 of the event, in the top tenth of the points: "PERFECT" over "+96".
    auto qte = Shoot(dir, "qte.png", {"--frames", "547"});
    ASSERT_EQ(qte.exitCode, 0) << qte.err;

    // The start screen: one money counter, the player's total (a coin and white digits) at the top
    // right, and no second badge over the course; "TAP TO PLAY" between the runner and the enemies;
    // the finger hint below the runner and never over it.
    const Picture startShot(dir.File("start.png"));
    ASSERT_TRUE(startShot.Loaded());
    const auto coinYellow = [](Rgb c) { return c.r > 230 && c.g > 180 && c.b < 90; };
    EXPECT_GT(startShot.Count(0.74f, 0.04f, 0.80f, 0.075f, coinYellow), 150) << "the coin at the top right";
    EXPECT_GT(startShot.Count(0.80f, 0.035f, 0.96f, 0.08f, White), 150) << "the total's digits beside it";
    EXPECT_EQ(startShot.Count(0.05f, 0.13f, 0.95f, 0.5f, coinYellow), 0) << "a second coin over the course";
    const Rgb runner = startShot.At(0.5f, 0.70f);
    EXPECT_LT(runner.r + runner.g + runner.b, 200) << "the runner's dark body in the lower third";
    EXPECT_GT(startShot.Count(0.2f, 0.52f, 0.8f, 0.58f, White), 800) << "TAP TO PLAY above the runner";
    EXPECT_GT(startShot.Count(0.1f, 0.78f, 0.9f, 0.97f, White), 2000) << "the finger below the runner";
    EXPECT_EQ(startShot.Count(0.4f, 0.6f, 0.6f, 0.75f, White), 0) << "nothing white over the runner";

    // Fury: the pink "FURY!" across the course below the runner, clear of the boss up the course.
    const Picture furyShot(dir.File("fury.png"));
    ASSERT_TRUE(furyShot.Loaded());
    const auto pink = [](Rgb c) { return c.r > 200 && c.g < 120 && c.b > 60 && c.b < 170; };
    EXPECT_GT(furyShot.Count(0.1f, 0.83f, 0.9f, 0.94f, pink), 2000);
    EXPECT_LT(furyShot.Count(0.1f, 0.2f, 0.9f, 0.4f, pink), 100) << "FURY! over the boss";

    // The quick-time points where the meter was, above the boss's head: green "PERFECT" over
    // yellow "+96".
    const Picture qteShot(dir.File("qte.png"));
    ASSERT_TRUE(qteShot.Loaded());
    EXPECT_GT(qteShot.Count(0.2f, 0.09f, 0.8f, 0.15f, [](Rgb c) { return c.g > 200 && c.r < 190 && c.b < 190; }), 1000);
    EXPECT_GT(qteShot.Count(0.2f, 0.15f, 0.8f, 0.245f, [](Rgb c) { return c.r > 220 && c.g > 190 && c.b < 120; }),
              1500);
}

// Progress that cannot be saved: a dark red banner across the bottom edge says so over the game.
TEST(LevelPictures, ASaveThatFailsShowsABannerAtTheBottom) {
    test::TempDir dir;
    for (bool full : {false, true}) {
        const std::string png = dir.File(full ? "full.png" : "fine.png");
        auto run = RunBladeway({"--headless", "--frames", "20", "--seed", "1", "--screen", "540x960", "--data-dir",
                                dir.File(full ? "full" : "fine"), "--screenshot", png},
                               {full ? "BLADEWAY_STORE_FAULT=disk-full" : "BLADEWAY_STORE_FAULT=none"});
        if (NoGraphics(run)) BW_SKIP_OR_FAIL_IN_CI("no offscreen GL context here: " << run.err);
        EXPECT_EQ(run.exitCode, full ? 1 : 0) << run.err;
        const Picture shot(png);
        ASSERT_TRUE(shot.Loaded());
        const int banner =
            shot.Count(0.02f, 0.94f, 0.98f, 0.99f, [](Rgb c) { return c.r > c.g + 50 && c.r > c.b + 50; });
        if (full) EXPECT_GT(banner, 4000) << "dark red banner pixels along the bottom";
        else EXPECT_LT(banner, 100) << "no banner while saving works";
    }
}

} // namespace

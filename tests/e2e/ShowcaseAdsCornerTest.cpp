// The showcase scene with its ads corner and haptics test panel opens and runs quietly.
#include <gtest/gtest.h>

#include "TestSupport.h"

TEST(ShowcaseAdsCorner, TheShowcaseSceneRunsWithoutAWarning) {
    test::TempDir dir;
    auto run = test::RunBladeway(
        {"--headless", "--scene", "Showcase", "--frames", "240", "--seed", "2", "--data-dir", dir.Path()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
}

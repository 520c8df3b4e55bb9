// F5 in a window asks for a content reload at the next level set-up.
#include <gtest/gtest.h>

#include "TestSupport.h"

namespace {

TEST(ContentReloadKeyTest, F5InAWindowAsksForAReloadAtTheNextLevelSetUp) {
    if (!test::HasXvfb()) BW_SKIP_OR_FAIL_IN_CI("xvfb-run is not installed");
    test::TempDir dir;
    test::WriteFile(dir.File("f5.txt"), "bladeway-input 1\n3 key F5 down\n4 key F5 up\nend 8\n");
    auto run = test::RunBladewayInWindow({"--input", dir.File("f5.txt"), "--seed", "1", "--data-dir", dir.File("d")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("content: changed files reload at the next level set-up\n"), std::string::npos) << run.out;
}

} // namespace

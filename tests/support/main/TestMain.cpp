// The test programs' main. A program's tests run as several shards at once (tests/CMakeLists.txt),
// and gtest names a report written into a folder (GTEST_OUTPUT=xml:folder/) after the program
// alone, choosing the name when the program starts: two shards starting together would write one
// file and lose the other's report. Here each shard's report is named after its shard.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/SanitizerSettings.h"

namespace {

void NameTheReportAfterTheShard(const char* program) {
    const char* shard = std::getenv("GTEST_SHARD_INDEX");
    const std::string output = GTEST_FLAG_GET(output);
    if (shard == nullptr || !output.starts_with("xml:") || !output.ends_with("/")) return;
    const std::string name = std::filesystem::path(program).filename().string();
    GTEST_FLAG_SET(output, output + name + "-shard" + shard + ".xml");
}

} // namespace

int main(int argc, char** argv) {
    NameTheReportAfterTheShard(argv[0]);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

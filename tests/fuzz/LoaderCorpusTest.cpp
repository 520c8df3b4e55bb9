#include <gtest/gtest.h>

#include <filesystem>

#include "LoaderFuzzing.h"
#include "TestSupport.h"

namespace {

// Every shipped content file and example script loads through the fuzzer's entry: the seeds are
// valid, so what the fuzzer finds comes from its mutations.
TEST(LoaderCorpus, EverySeedLoads) {
    test::TempDir work;
    const auto seeds = fuzz::SeedCorpus();
    ASSERT_GT(seeds.size(), 100u);
    for (const auto& seed : seeds) EXPECT_EQ(fuzz::LoadOne(seed, work.Path()), "") << seed.fileName;
}

// Each input the fuzzer (or a person) found to crash, hang or trip a sanitizer loads or is refused
// with one line of error naming the file; a case folder with an "expected.txt" holds a part of
// the error it must get.
TEST(LoaderCorpus, RegressionCasesAreRefusedCleanly) {
    namespace fs = std::filesystem;
    test::TempDir work;
    size_t cases = 0;
    for (const auto& entry : fs::directory_iterator(fuzz::RegressionFolder())) {
        if (!entry.is_directory()) continue;
        const auto files = fuzz::FilesBelow(entry.path().string());
        ASSERT_EQ(files.size(), 1u) << entry.path() << " holds one file of a loaded kind";
        const std::string error = fuzz::LoadOne(files[0], work.Path());
        EXPECT_TRUE(fuzz::IsCleanRefusal(files[0], error)) << entry.path() << ": " << error;
        ++cases;
        const fs::path expected = entry.path() / "expected.txt";
        if (!fs::exists(expected)) continue;
        std::string part = test::ReadFile(expected.string());
        while (!part.empty() && (part.back() == '\n' || part.back() == '\r')) part.pop_back();
        EXPECT_FALSE(error.empty()) << entry.path();
        EXPECT_NE(error.find(part), std::string::npos) << entry.path() << ": " << error;
    }
    EXPECT_GT(cases, 0u);
}

// The mutator is deterministic: a seed and an iteration always make the same mutant.
TEST(LoaderCorpus, MutationsRepeatForASeed) {
    const auto seeds = fuzz::SeedCorpus();
    for (uint64_t s = 1; s < 50; ++s) {
        fuzz::Mutator a(s), b(s);
        const auto& seed = seeds[s % seeds.size()];
        EXPECT_EQ(a.Mutate(seed, seeds).bytes, b.Mutate(seed, seeds).bytes);
    }
}

} // namespace

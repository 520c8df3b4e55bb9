// The benchmark commands print their lines in the documented form and refuse bad options; the
// figures themselves are only looked at by people (speed is never asserted in a test).
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "TestSupport.h"

using test::RunBladeway;

namespace {

// "word k=v k=v ..." -> {k: v}; the first word under "".
std::map<std::string, std::string> Fields(const std::string& line) {
    // Words without '=' are dropped, and a repeated key keeps its last value: "sim N=50 hits=7"
    // gives {"": "sim", "N": "50", "hits": "7"}. An empty line gives just the "" key with an empty
    // value.
    std::map<std::string, std::string> out;
    std::istringstream in(line);
    std::string word;
    in >> out[""];
    while (in >> word) {
        // The split is at the first '=', so a value may itself hold one.
        const size_t eq = word.find('=');
        if (eq != std::string::npos) out[word.substr(0, eq)] = word.substr(eq + 1);
    }
    return out;
}

// The first output line with the prefix, or "" when there is none; Fields then finds no keys, and
// the callers' count checks fail. Callers end a line's name with a space so that a longer word
// starting the same way does not match.
std::string LineStarting(const test::ProgramRun& run, const std::string& prefix) {
    for (const std::string& line : run.OutLines())
        if (line.rfind(prefix, 0) == 0) return line;
    return "";
}

TEST(BenchTest, SimPrintsEveryFieldAndTheEnginesAgreeOnTheHits) {
    auto run = RunBladeway({"bench", "sim", "--enemies", "50", "--frames", "120", "--runs", "1", "--compare"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    auto sim = Fields(LineStarting(run, "sim "));
    for (const char* key : {"N", "frames", "per_frame_us", "p50_us", "p99_us", "max_us", "cpu_us", "hits"})
        EXPECT_TRUE(sim.count(key)) << key << " missing in: " << run.out;
    EXPECT_EQ(sim["N"], "50");
    EXPECT_EQ(sim["frames"], "120");
    auto physics = Fields(LineStarting(run, "physics "));
    auto bullet = Fields(LineStarting(run, "bullet "));
    // Compared as text: both lines must print the very same number.
    EXPECT_EQ(physics["hits"], sim["hits"]);
    // Bullet's own character controller settles lower and touches about a tenth fewer.
    EXPECT_GT(std::stoi(sim["hits"]), 0);
    // A quarter of the hits either way, in whole numbers, plus one so that small counts keep some
    // slack: 42 hits allow 42 / 4 + 1 = 11, so 31 to 53.
    EXPECT_NEAR(std::stoi(bullet["hits"]), std::stoi(sim["hits"]), std::stoi(sim["hits"]) / 4 + 1);
    EXPECT_FALSE(LineStarting(run, "ratio N=50 engine/bullet=").empty()) << run.out;
    // A steady frame of the scene allocates nothing (the sanitizer build does not count).
    if (auto alloc = Fields(LineStarting(run, "allocations ")); alloc.count("per_frame")) {
        // The printed text is compared, so the three decimals are part of the expected form.
        EXPECT_EQ(alloc["per_frame"], "0.000") << run.out;
    }
}

TEST(BenchTest, LoadSetsUpTheLargestLevelAndReportsMemory) {
    auto run = RunBladeway({"bench", "load", "--setups", "3", "--timed", "2"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto load = Fields(LineStarting(run, "load "));
    EXPECT_EQ(load["level"], "Level_9") << run.out;
    EXPECT_EQ(load["setups"], "3");
    for (const char* key : {"first_ms", "p50_ms", "max_ms", "first_cpu_ms", "p50_cpu_ms", "rss_first_kb", "rss_last_kb",
                            "rss_growth_pct"})
        EXPECT_TRUE(load.count(key)) << key << " missing in: " << run.out;
    // A missing field reads as "" here, and std::stol throws on it, which also fails the test.
    EXPECT_GT(std::stol(load["rss_first_kb"]), 0);
}

TEST(BenchTest, ProfileOfAHeadlessRunNamesEveryFrameSection) {
    test::TempDir dir;
    auto run = RunBladeway({"--headless", "--frames", "30", "--seed", "1", "--data-dir", dir.Path(), "--profile"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto profile = Fields(LineStarting(run, "profile "));
    EXPECT_EQ(profile["frames"], "30") << run.out;
    for (const char* section :
         {"input", "fixed", "tick", "routines", "scenes", "late_tick", "late", "render", "end_of_frame", "frame"}) {
        // Each section is reported as a pair of keys, such as input_p50_us and input_p99_us.
        EXPECT_TRUE(profile.count(std::string(section) + "_p50_us")) << section;
        EXPECT_TRUE(profile.count(std::string(section) + "_p99_us")) << section;
    }
    // Fatal, because reading a missing key below would insert "" and std::stod would throw.
    ASSERT_TRUE(profile.count("first_frame_ms")) << run.out;
    EXPECT_GT(std::stod(profile["first_frame_ms"]), 0) << run.out;
}

TEST(BenchTest, BadBenchmarkOptionsAreUsageErrors) {
    const std::vector<std::vector<std::string>> cases = {
        {"bench", "warp"},
        {"bench", "sim", "--enemies", "many"},
        {"bench", "sim", "--bogus"},
        {"bench", "load", "--setups", "0"},
        {"bench", "frame", "--fast"},
    };
    for (const auto& args : cases) {
        auto run = RunBladeway(args);
        // The first case has only two words, so args[2] is read only when it exists.
        EXPECT_EQ(run.exitCode, 2) << args[1] << " " << (args.size() > 2 ? args[2] : "");
        // at(0) throws when nothing was written to stderr, so a refusal without a message fails
        // too.
        EXPECT_EQ(run.ErrLines().at(0).rfind("bladeway: ", 0), 0u) << run.err;
    }
}

} // namespace

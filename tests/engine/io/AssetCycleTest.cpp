/*
 * Checks that assets loading one another are stopped with a single error, both in a closed circle
 * and in a chain that is too long. The check of a Link gets the next one, so each load runs inside
 * the one before it. The tests write files that name each other and compare what a fresh engine
 * logs.
 */
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "TestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/AssetCatalogue.h"
#include "engine/io/FieldVisitor.h"
#include "engine/io/ValidationContext.h"

namespace {

// An asset naming another, which its check loads (as a level table checks its levels).
struct Link final : engine::Asset {
    engine::AssetRef<Link> next;
    void Fields(engine::FieldVisitor& f) override { f("next", next); }
    void Validate(engine::ValidationContext&) override { (void)next.Get(); }
};

struct AssetCycleTest : ::testing::Test {
    test::TempDir dir;
    void SetUp() override { engine::AssetCatalogue::RegisterType<Link>("Link"); }
    void Write(const std::string& name, const std::string& next) {
        // Write("A", "B") gives {"type": "Link", "fields": {"next": "B"}}.
        test::WriteFile(dir.File(name + ".asset.json"), R"({"type": "Link", "fields": {"next": ")" + next + "\"}}");
    }
    // Loads `first` in a fresh engine; returns the errors logged.
    std::vector<std::string> LoadErrors(const std::string& first) {
        engine::EngineSettings s;
        s.contentRoots = {dir.Path()};
        TestEngine e(s);
        engine::LogCapture log;
        // The first asset must load even so: the refusal falls on the reference that closes the
        // circle or passes the limit, not on the whole chain.
        EXPECT_TRUE(e.System<engine::AssetCatalogue>().Load(first));
        return log.Lines(engine::LogLevel::Error);
    }
};

TEST_F(AssetCycleTest, AnAssetLoadingItselfThroughOthersIsRefusedNamingTheChain) {
    Write("A", "B");
    Write("B", "C");
    Write("C", "A");
    const auto errors = LoadErrors("A");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], dir.File("A.asset.json") + ": asset 'A' refers to itself: 'A' -> 'B' -> 'C' -> 'A'");
}

TEST_F(AssetCycleTest, AChainOfAssetsPastTheLimitStopsWithAnError) {
    // L0 to L31 are 32 loads inside each other, so L32 is the one refused. L39 names L40, which
    // has no file, but the chain stops long before that and adds no second error.
    for (int i = 0; i < 40; ++i) Write("L" + std::to_string(i), "L" + std::to_string(i + 1));
    const auto errors = LoadErrors("L0");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(
        errors[0].find(dir.File("L32.asset.json") + ": assets load each other deeper than 32 levels: 'L0' -> 'L1'"),
        std::string::npos)
        << errors[0];
}

} // namespace

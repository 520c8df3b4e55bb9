// Content reload over the shipped content: every asset the game loads survives a reload of its
// unchanged file as the same object with the same fields, so F5 never changes what a designer
// did not change.
#include <gtest/gtest.h>

#include <filesystem>

#include "GameTestEngine.h"
#include "TestEngine.h"
#include "engine/core/Log.h"
#include "engine/io/AssetCatalogue.h"
#include "engine/io/FieldVisitor.h"
#include "io/JsonFields.h"

namespace {

std::string FieldsOf(engine::Asset& asset) {
    engine::json_io::Json fields = engine::json_io::Json::object();
    engine::json_io::FieldWriter writer(fields);
    asset.Fields(writer);
    return fields.dump();
}

// The program's own settings type (registered by the program, not the game).
struct ProgramSettings final : engine::Asset {
    std::string gameplayScene;
    void Fields(engine::FieldVisitor& f) override { f("gameplayScene", gameplayScene); }
};

TEST(ContentReloadTest, EveryShippedAssetReloadsUnchangedInPlace) {
    engine::AssetCatalogue::RegisterType<ProgramSettings>("ApplicationSettings");
    test::TempDir copy;
    std::filesystem::copy(BW_SOURCE_CONTENT_DIR, copy.Path(), std::filesystem::copy_options::recursive);
    engine::EngineSettings settings = GameTestSettings();
    settings.contentRoots = {copy.Path(), BW_GENERATED_CONTENT_DIR};
    GameTestEngine engine(settings);

    std::vector<std::pair<std::shared_ptr<engine::Asset>, std::string>> loaded;
    for (const std::string& name : engine.System<engine::AssetCatalogue>().Names("asset.json")) {
        auto asset = engine.System<engine::AssetCatalogue>().Load(name);
        ASSERT_TRUE(asset) << asset.ErrorMessage();
        loaded.emplace_back(asset.Value(), FieldsOf(*asset.Value()));
    }
    ASSERT_GT(loaded.size(), 10u);

    // Every file of the copy touched: all of them count as changed.
    const auto later = std::filesystem::file_time_type::clock::now() + std::chrono::seconds(5);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(copy.Path()))
        if (entry.is_regular_file()) std::filesystem::last_write_time(entry.path(), later);
    engine::LogCapture log;
    const auto report = engine.System<engine::AssetCatalogue>().ReloadChanged();
    EXPECT_TRUE(report.Applied()) << (report.failed.empty() ? "" : report.failed.front());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << log.Lines().front();
    for (const auto& [asset, fields] : loaded) {
        EXPECT_EQ(engine.System<engine::AssetCatalogue>().Load(asset->Name()).Value(), asset) << asset->Name();
        EXPECT_EQ(FieldsOf(*asset), fields) << asset->Name();
    }
}

} // namespace

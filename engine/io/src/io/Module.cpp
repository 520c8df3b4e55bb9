#include "engine/io/Module.h"

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/io/AssetCatalogue.h"
#include "engine/io/Preferences.h"
#include "io/SceneFile.h"

namespace engine::io {
namespace {

// Scenes and templates from the content folders' files (scenes as the catalogue last took them);
// copies through the components' fields.
class FileSceneSource final : public SceneSource {
public:
    Result<BuiltScene> BuildScene(Engine& engine, const std::string& name) override {
        auto path = engine.Assets().Find(name, "scene.json");
        if (!path) return Error{"scene '" + name + "' not found in the content folders"};
        // The scene as the catalogue last took it: a file changed on disk since, whose reload
        // failed (or that was not reloaded yet), does not reach the game.
        auto roots = SceneFile::BuildScene(engine, *path, engine.Assets().SceneText(*path));
        if (!roots) return Error{roots.ErrorMessage()};
        return BuiltScene{*path, std::move(roots.Value())};
    }
    Result<SceneObject*> BuildTemplate(Engine& engine, const std::string& name) override {
        return SceneFile::BuildTemplate(engine, name);
    }
    SceneObject* CopyTree(Engine& engine, const SceneObject& original) override {
        return SceneFile::CopyTree(engine, original);
    }
};

} // namespace

void Register(ComponentRegistry&) { SceneFile::RegisterTemplateLoader(); }

void AddSystems(Engine& engine) {
    engine.SetAssets(MakeEnginePart(std::make_unique<AssetCatalogue>(engine.Settings().contentRoots)));
    auto memory = Preferences::Open(":memory:");
    if (!memory) {
        BW_ASSERT(memory, "preferences: " + memory.ErrorMessage());
        throw ProgrammerError("preferences: " + memory.ErrorMessage());
    }
    engine.SetPreferences(std::move(memory.Value()));
    engine.SetSceneSource(std::make_unique<FileSceneSource>());
    // A save that failed on the writer thread is told on the main thread, once per reason, in
    // whichever store the program has set by then.
    engine.AddFrameEndTask([&engine] { engine.Prefs().ReportSaveProblems(); });
}

} // namespace engine::io

#include "engine/io/Module.h"

#include "engine/core/Engine.h"
#include "engine/io/AssetCatalogue.h"
#include "engine/io/PreferenceStore.h"
#include "io/SceneFile.h"

namespace engine::io {
namespace {

// Scenes and templates from the content folders' files (scenes as the catalogue last took them);
// copies through the components' fields.
class SceneFiles final : public SceneSource {
public:
    Result<BuiltScene> BuildScene(Engine& engine, const std::string& name) override {
        auto path = engine.System<AssetCatalogue>().Find(name, "scene.json");
        if (!path) return Error{"scene '" + name + "' not found in the content folders"};
        // The scene as the catalogue last took it: a file changed on disk since, whose reload
        // failed (or that was not reloaded yet), does not reach the game.
        auto roots = SceneFile::BuildScene(engine, *path, engine.System<AssetCatalogue>().SceneText(*path));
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
    engine.AddSystem<AssetCatalogue>(engine.Settings().contentRoots);
    PreferenceStore& prefs = engine.AddSystem<PreferenceStore>();
    engine.AddSystemAs<SceneSource, SceneFiles>();
    // A save that failed on the writer thread is told on the main thread, once per reason, in
    // whichever store the program has set by then.
    engine.AddFrameEndTask([&prefs] { prefs.Prefs().ReportSaveProblems(); });
}

} // namespace engine::io

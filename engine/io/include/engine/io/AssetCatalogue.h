#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Check.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Result.h"
#include "engine/io/Asset.h"

namespace engine {

// Finds content by name. Every file below the content roots is known by its name (the file name up
// to the first dot) and its kind (the rest): "Level_0.scene.json" is the scene "Level_0",
// "Runner.template.json" the template "Runner", "LevelsData.asset.json" the asset "LevelsData",
// "hit.wav" the clip "hit". Names are unique per kind; a later root overrides an earlier one.
// The engine's catalogue is a system of the io module.
class AssetCatalogue final : public EngineSystem {
public:
    static constexpr std::string_view OwningModule = "io";
    using Loader = std::function<Result<std::shared_ptr<Asset>>(const std::string& path)>;

    explicit AssetCatalogue(std::vector<std::string> roots = {});
    void AddRoot(const std::string& root);
    const std::vector<std::string>& Roots() const { return roots_; }
    void Rescan();
    bool RunsIn(FramePhase) const override { return false; }
    void Run(FramePhase, float) override {}

    // The file of a name of the given kind ("scene.json", "template.json", "wav" ...).
    std::optional<std::string> Find(const std::string& name, const std::string& kind) const;
    // The file of a name of any kind loadable as an asset (first by kind order).
    std::optional<std::string> FindAny(const std::string& name) const;
    std::vector<std::string> Names(const std::string& kind) const;

    // Loads (once, then cached) an asset by name: a "*.asset.json" file of a registered type, or
    // a file whose kind has a registered loader.
    Result<std::shared_ptr<Asset>> Load(const std::string& name);
    template <class T> std::shared_ptr<T> Get(const std::string& name) {
        auto r = Load(name);
        if (!r) return nullptr;
        return std::dynamic_pointer_cast<T>(r.Value());
    }
    // Puts an asset made in code under a name (tests, tools, generated content).
    void Add(const std::string& name, std::shared_ptr<Asset> asset);
    // The run's content reports: a problem with one asset (a missing sound, a damaged font) is
    // reported once per run, however many objects name it (its key is the asset's name).
    ReportOnce& Reports() { return reports_; }

    // The text of a scene file ("*.scene.json") as the catalogue took it at its last scan or applied
    // reload, or null when it could not be read then. Scenes are built from it, so a scene changed
    // on disk since reaches the game only through a reload that takes it.
    const std::string* SceneText(const std::string& path) const;

    // Content reload for designers. The catalogue keeps each file's size and modification time as of
    // its last scan. ReloadChanged finds the files changed, added or removed since and loads each
    // changed one afresh; only when every one loads does it take them all: the new file list, and
    // each changed asset that was loaded before, updated in place (so whoever holds it sees the new
    // fields; an asset made by a loader, like a mesh or a template, is replaced in the cache). A file
    // that fails leaves the catalogue as it was and its error is logged naming the file; the next
    // reload tries it again. Files without a loader are checked as far as they can be: a changed
    // "*.json" file must parse.
    struct ReloadReport {
        std::vector<std::string> changed; // files changed, added or removed, by path
        std::vector<std::string> failed;  // the changed files that did not load
        bool Applied() const { return !changed.empty() && failed.empty(); }
    };
    ReloadReport ReloadChanged();
    // A reload asked for (F5 in a window) and made at the next level set-up, where the running
    // level is not disturbed; Watch makes one at every set-up.
    void RequestReload() { reloadRequested_ = true; }
    void Watch(bool on) { watching_ = on; }
    // Reloads when a reload was requested or the catalogue watches, and logs what it took.
    void ReloadIfRequested();

    // Asset types of "*.asset.json" files, by their "type" member. Process-wide like components.
    template <class T> static void RegisterType(const std::string& typeName) {
        RegisterTypeFactory(typeName, [] { return std::make_shared<T>(); });
    }
    static void RegisterTypeFactory(const std::string& typeName, std::function<std::shared_ptr<Asset>()> factory);
    // A loader for files of a kind ("wav", "mesh.json" ...).
    static void RegisterLoader(const std::string& kind, Loader loader);

    // Set name and source file on assets created by loaders.
    static void Stamp(Asset& asset, const std::string& name, const std::string& file);

private:
    struct FileStamp {
        uintmax_t size = 0;
        int64_t modified = 0;
        bool operator==(const FileStamp&) const = default;
    };
    using FileMap = std::map<std::string, std::map<std::string, std::string>>; // kind -> name -> path
    void Scan(FileMap& files, std::map<std::string, FileStamp>& stamps) const;
    // The scene files' texts for a scan: kept from the last one where a file's stamp is the same,
    // read again where not.
    std::map<std::string, std::string> SceneTexts(const FileMap& files,
                                                  const std::map<std::string, FileStamp>& stamps) const;
    // validate false: the caller validates later; typeName, when given, receives the file's "type".
    Result<std::shared_ptr<Asset>> LoadJsonAsset(const std::string& name, const std::string& path, bool validate = true,
                                                 std::string* typeName = nullptr);
    // A changed file loaded afresh, not validated yet (nullptr: nothing to keep, the file was only
    // checked); typeName receives an asset file's "type".
    Result<std::shared_ptr<Asset>> LoadChanged(const std::string& name, const std::string& kind,
                                               const std::string& path, std::string& typeName);
    void UpdateInPlace(Asset& cached, Asset& fresh, const std::string& typeName);
    std::vector<std::string> roots_;
    FileMap files_;
    std::map<std::string, FileStamp> stamps_;       // path -> size and modification time at the last scan
    std::map<std::string, std::string> sceneTexts_; // path -> a scene file's text at the last scan
    bool reloadRequested_ = false;
    bool watching_ = false;
    std::map<std::string, std::shared_ptr<Asset>> cache_;
    std::vector<std::string> loading_; // the assets being loaded, outermost first (an asset's fields load others)
    ReportOnce reports_;
};

} // namespace engine

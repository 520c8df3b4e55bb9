#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/io/Asset.h"

namespace engine {

// Finds content by name. Every file below the content roots is known by its name (the file name up
// to the first dot) and its kind (the rest): "Level_0.scene.json" is the scene "Level_0",
// "Runner.template.json" the template "Runner", "LevelsData.asset.json" the asset "LevelsData",
// "hit.wav" the clip "hit". Names are unique per kind; a later root overrides an earlier one.
class AssetCatalogue {
public:
    using Loader = std::function<Result<std::shared_ptr<Asset>>(const std::string& path)>;

    explicit AssetCatalogue(std::vector<std::string> roots = {});
    void AddRoot(const std::string& root);
    const std::vector<std::string>& Roots() const { return roots_; }
    void Rescan();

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
    void ClearCache() { cache_.clear(); }
    // True the first time it is asked about a key, false after: a problem with one asset (a
    // missing sound) is reported once per run, however many objects name it.
    bool FirstReport(const std::string& key) { return reported_.insert(key).second; }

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
    Result<std::shared_ptr<Asset>> LoadJsonAsset(const std::string& name, const std::string& path);
    std::vector<std::string> roots_;
    std::map<std::string, std::map<std::string, std::string>> files_; // kind -> name -> path
    std::map<std::string, std::shared_ptr<Asset>> cache_;
    std::vector<std::string> loading_; // the assets being loaded, outermost first (an asset's fields load others)
    std::set<std::string> reported_;
};

} // namespace engine

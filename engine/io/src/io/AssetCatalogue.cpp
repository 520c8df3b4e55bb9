/*
 * Indexes content files by name and kind under the root folders and loads assets from them into a
 * cache. Rescan records each path with its size and time. Load asks the cache first, then an
 * "asset.json" file built through a type factory, then the registered loaders; loads may nest, and
 * loading_ holds the chain of names in progress. ReloadChanged compares a new scan with the
 * recorded stamps and loads what differs before it replaces any state. Factories and loaders are
 * shared by all catalogues of the process, so they must be registered before an asset that needs
 * them is loaded.
 */
#include "engine/io/AssetCatalogue.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <typeinfo>

#include <sys/stat.h>

#include "engine/core/Check.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/ContentLimits.h"
#include "engine/io/ValidationContext.h"
#include "io/JsonFields.h"

namespace fs = std::filesystem;

namespace engine {
namespace {
// Both maps are ordered by key, so a search over the loaders goes through the kinds in the same
// order on every run.
struct AssetTypes {
    std::map<std::string, std::function<std::shared_ptr<Asset>()>> factories;
    std::map<std::string, AssetCatalogue::Loader> loaders;
};
// The static is built on the first call, so code that registers from a static initialiser finds it
// ready whatever order the program's files are initialised in.
AssetTypes& Types() {
    static AssetTypes t;
    return t;
}

// A loader's result, with an exception escaping it turned into an error naming the file.
Result<std::shared_ptr<Asset>> GuardedLoad(const std::string& path,
                                           const std::function<Result<std::shared_ptr<Asset>>()>& load) {
    // Holds a value until load runs. A normal return replaces it, whether with an asset or with
    // load's own error; a throw leaves it unused, as the error made by Guarded is returned
    // instead.
    Result<std::shared_ptr<Asset>> result = Error{path + ": not loaded"};
    if (Status s = json_io::Guarded(path,
                                    [&]() -> Status {
                                        result = load();
                                        return {};
                                    });
        !s)
        return Error{s.ErrorMessage()};
    return result;
}
} // namespace

namespace detail {
// Gives null both when no engine is current and when the load fails; the second case is logged, so
// the caller needs no report of its own.
std::shared_ptr<Asset> LoadAssetForRef(const std::string& name) {
    Engine* e = Engine::TryCurrent();
    if (!e) return nullptr;
    auto r = e->System<AssetCatalogue>().Load(name);
    if (!r) {
        Log::Error(r.ErrorMessage());
        return nullptr;
    }
    return r.Value();
}
} // namespace detail

AssetCatalogue::AssetCatalogue(std::vector<std::string> roots) : roots_(std::move(roots)) { Rescan(); }

// Roots are searched in the order they were added, and a later root replaces files of the same
// name and kind from an earlier one.
void AssetCatalogue::AddRoot(const std::string& root) {
    roots_.push_back(root);
    Rescan();
}

// Assets already in cache_ are left alone: a rescan changes which file a later load finds, not
// what has been loaded.
void AssetCatalogue::Rescan() {
    FileMap files;
    std::map<std::string, FileStamp> stamps;
    Scan(files, stamps);
    // Must run before the two moves below: SceneTexts compares the new stamps with the old stamps_
    // to decide which texts it can keep.
    sceneTexts_ = SceneTexts(files, stamps);
    files_ = std::move(files);
    stamps_ = std::move(stamps);
}

std::map<std::string, std::string> AssetCatalogue::SceneTexts(const FileMap& files,
                                                              const std::map<std::string, FileStamp>& stamps) const {
    std::map<std::string, std::string> texts;
    auto scenes = files.find("scene.json");
    if (scenes == files.end()) return texts;
    for (const auto& [name, path] : scenes->second) {
        auto old = stamps_.find(path);
        auto kept = sceneTexts_.find(path);
        // A text is reused when the file's stamp is unchanged and its text was kept last time. A
        // file that could not be read then has no kept text, so it is tried again. The at() finds
        // its entry because Scan makes a stamp for each path it lists.
        if (old != stamps_.end() && kept != sceneTexts_.end() && old->second == stamps.at(path)) {
            texts[path] = kept->second;
            continue;
        }
        std::error_code ec;
        if (fs::file_size(path, ec) > content_limits::kMaxJsonFileBytes || ec) continue; // refused when built
        std::ifstream in(path, std::ios::binary);
        if (!in) continue;
        std::ostringstream text;
        text << in.rdbuf();
        texts[path] = text.str();
    }
    return texts;
}

// The pointer leads into sceneTexts_, so it holds until the next Rescan, AddRoot or applied reload
// replaces that map. Null means no text was kept for the path.
const std::string* AssetCatalogue::SceneText(const std::string& path) const {
    auto it = sceneTexts_.find(path);
    return it == sceneTexts_.end() ? nullptr : &it->second;
}

void AssetCatalogue::Scan(FileMap& files, std::map<std::string, FileStamp>& stamps) const {
    files.clear();
    stamps.clear();
    for (const auto& root : roots_) {
        std::error_code ec;
        // A root that does not exist or is not a folder adds nothing and is no error.
        if (!fs::is_directory(root, ec)) continue;
        std::vector<fs::path> paths;
        // The error_code forms do not throw: a folder that cannot be read ends the walk of this
        // root, and the paths gathered so far are still used.
        for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            if (it->is_regular_file(ec)) paths.push_back(it->path());
        }
        std::sort(paths.begin(), paths.end()); // a stable choice when a name repeats in one root
        for (const auto& p : paths) {
            const std::string file = p.filename().string();
            // The first dot splits name from kind: "Level_0.scene.json" is name "Level_0", kind
            // "scene.json". Files without a dot, or starting with one, are skipped.
            const size_t dot = file.find('.');
            if (dot == std::string::npos || dot == 0) continue;
            // Assignment lets the last path win: within one root the one sorted last, across roots
            // the one from the later root. Replaced paths still get a stamp below.
            files[file.substr(dot + 1)][file.substr(0, dot)] = p.string();
            // One stat for both: the scan of the content folders is part of every start.
            FileStamp& stamp = stamps[p.string()];
            struct stat st {};
            if (::stat(p.c_str(), &st) == 0) {
                stamp.size = static_cast<uintmax_t>(st.st_size);
                // Whole seconds and nanoseconds joined in one number, so two saves within a second
                // still differ: 5 s and 7 ns give 5000000007. The cast comes first so the product
                // is computed in 64 bits.
                stamp.modified = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
            }
        }
    }
}

std::optional<std::string> AssetCatalogue::Find(const std::string& name, const std::string& kind) const {
    auto k = files_.find(kind);
    if (k == files_.end()) return std::nullopt;
    auto n = k->second.find(name);
    if (n == k->second.end()) return std::nullopt;
    return n->second;
}

// The order matches Load, so an error message names the file that Load would have opened.
std::optional<std::string> AssetCatalogue::FindAny(const std::string& name) const {
    if (auto p = Find(name, "asset.json")) return p;
    for (const auto& [kind, loader] : Types().loaders)
        if (auto p = Find(name, kind)) return p;
    return std::nullopt;
}

std::vector<std::string> AssetCatalogue::Names(const std::string& kind) const {
    std::vector<std::string> out;
    auto k = files_.find(kind);
    if (k != files_.end())
        for (auto& [name, path] : k->second) out.push_back(name);
    return out;
}

// Replaces any cached asset of that name, and Load then returns this one without looking for a
// file. A null asset is stored too.
void AssetCatalogue::Add(const std::string& name, std::shared_ptr<Asset> asset) {
    if (asset) asset->name_ = name;
    cache_[name] = std::move(asset);
}

void AssetCatalogue::Stamp(Asset& asset, const std::string& name, const std::string& file) {
    asset.name_ = name;
    asset.sourceFile_ = file;
}

// A second registration under the same name replaces the first; RegisterLoader does the same for a
// kind.
void AssetCatalogue::RegisterTypeFactory(const std::string& typeName, std::function<std::shared_ptr<Asset>()> factory) {
    Types().factories[typeName] = std::move(factory);
}

void AssetCatalogue::RegisterLoader(const std::string& kind, Loader loader) {
    Types().loaders[kind] = std::move(loader);
}

// Failed loads are not cached, so the next call reads the file again.
Result<std::shared_ptr<Asset>> AssetCatalogue::Load(const std::string& name) {
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    // An asset whose fields (or checks) load the asset itself, directly or through others, would
    // recurse without end; so would a long enough chain of assets naming the next.
    if (std::find(loading_.begin(), loading_.end(), name) != loading_.end() ||
        loading_.size() >= content_limits::kMaxAssetDepth) {
        // With A naming B and B naming A, the message ends "'A' -> 'B' -> 'A'". When the depth
        // limit is reached, its reason is given even if the name also repeats.
        std::string chain;
        for (const auto& n : loading_) chain += "'" + n + "' -> ";
        const auto path = FindAny(name);
        const std::string reason =
            loading_.size() >= content_limits::kMaxAssetDepth
                ? "assets load each other deeper than " + std::to_string(content_limits::kMaxAssetDepth) + " levels: "
                : "asset '" + name + "' refers to itself: ";
        return Error{(path ? *path + ": " : std::string()) + reason + chain + "'" + name + "'"};
    }
    // The name goes on the chain before any file is read, because the asset enters cache_ after
    // its load is done; a nested request for it in between has to be found here.
    loading_.push_back(name);
    // Takes the name off on every way out, errors included. Nested loads have removed their own
    // names by then, so the last entry is this one.
    struct Unwind {
        std::vector<std::string>& chain;
        ~Unwind() { chain.pop_back(); }
    } unwind{loading_};
    if (auto path = Find(name, "asset.json")) {
        auto r = GuardedLoad(*path, [&] { return LoadJsonAsset(name, *path); });
        if (r) cache_[name] = r.Value();
        return r;
    }
    for (const auto& entry : Types().loaders) {
        const auto& [kind, loader] = entry;
        if (auto path = Find(name, kind)) {
            // The lambda names the entry's member, not the binding (clang 14 cannot capture those).
            auto r = GuardedLoad(*path, [&] { return entry.second(*path); });
            if (!r) return r;
            Stamp(*r.Value(), name, *path);
            cache_[name] = r.Value();
            return r;
        }
    }
    return Error{"asset '" + name + "' not found in the content folders"};
}

// With validate false the caller runs Validate itself, as UpdateInPlace does. typeName, if given,
// is set before the factory is looked up.
Result<std::shared_ptr<Asset>> AssetCatalogue::LoadJsonAsset(const std::string& name, const std::string& path,
                                                             bool validate, std::string* typeName) {
    auto doc = json_io::ReadFile(path);
    if (!doc) return Error{doc.ErrorMessage()};
    const auto& j = doc.Value();
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
        return Error{path + ": /type: an asset file needs a \"type\" string"};
    const std::string type = j["type"].get<std::string>();
    if (typeName) *typeName = type;
    auto f = Types().factories.find(type);
    if (f == Types().factories.end()) return Error{path + ": /type: unknown asset type '" + type + "'"};
    std::shared_ptr<Asset> asset = f->second();
    Stamp(*asset, name, path);
    static const nlohmann::ordered_json empty = nlohmann::ordered_json::object();
    const auto& fields = j.contains("fields") ? j["fields"] : empty;
    // No asset binder is set, so asset fields read here take their names and are not bound. An
    // unknown field is an error, which catches misspelt names.
    json_io::FieldReader reader(path, "/fields", json_io::UnknownFields::Error);
    reader.ReadStruct(fields, [&](FieldVisitor& v) { asset->Fields(v); });
    if (!reader.Ok()) return Error{reader.ErrorMessage()};
    if (validate) {
        // Validate reports through ctx and its result does not decide the outcome: the asset is
        // returned either way.
        ValidationContext ctx(path, "", type);
        asset->Validate(ctx);
    }
    return asset;
}

Result<std::shared_ptr<Asset>> AssetCatalogue::LoadChanged(const std::string& name, const std::string& kind,
                                                           const std::string& path, std::string& typeName) {
    // The checks are put off until UpdateInPlace, when the other changed files have been taken too
    // and references lead to the new content.
    if (kind == "asset.json") return LoadJsonAsset(name, path, false, &typeName);
    if (auto loader = Types().loaders.find(kind); loader != Types().loaders.end()) {
        auto r = loader->second(path);
        if (r) Stamp(*r.Value(), name, path);
        return r;
    }
    // JSON without a loader is parsed just to find syntax errors. The null asset returned below
    // means success with nothing to put in the cache.
    if (kind.ends_with(".json") || kind == "json") {
        if (auto doc = json_io::ReadFile(path); !doc) return Error{doc.ErrorMessage()};
    }
    return std::shared_ptr<Asset>();
}

// cached and fresh may be the same object, when the asset's type changed; the round trip then
// serves to bind its asset fields.
void AssetCatalogue::UpdateInPlace(Asset& cached, Asset& fresh, const std::string& typeName) {
    // The fresh asset's every field, written out and read into the one in use: whoever holds it sees
    // exactly what the file now says. Asset fields are bound to what the catalogue holds now.
    json_io::Json fields = json_io::Json::object();
    json_io::FieldWriter writer(fields);
    fresh.Fields(writer);
    json_io::FieldReader reader(fresh.SourceFile(), "/fields", json_io::UnknownFields::Ignore);
    // A reference that fails to load is bound to null and still reported as success, since an
    // error would make the reader ignore every field after it.
    reader.SetAssetBinder([this](AssetField& field) -> Status {
        auto r = Load(field.Name());
        field.Bind(r ? r.Value() : nullptr);
        return {};
    });
    reader.ReadStruct(fields, [&](FieldVisitor& v) { cached.Fields(v); });
    ValidationContext ctx(cached.SourceFile(), "", typeName);
    cached.Validate(ctx);
}

AssetCatalogue::ReloadReport AssetCatalogue::ReloadChanged() {
    ReloadReport report;
    FileMap files;
    std::map<std::string, FileStamp> stamps;
    Scan(files, stamps);
    // A path that was recorded before and is gone now counts as a change, though there is nothing
    // to load for it.
    for (const auto& [path, stamp] : stamps_)
        if (!stamps.count(path)) report.changed.push_back(path);

    // Every changed file loaded afresh before anything is taken.
    struct Fresh {
        std::string name, kind, typeName;
        std::shared_ptr<Asset> asset;
    };
    std::vector<Fresh> fresh;
    for (const auto& [kind, names] : files)
        for (const auto& [name, path] : names) {
            auto old = stamps_.find(path);
            // The Find compares with the old index: a file that is itself unchanged counts as
            // changed when it now provides the name, for instance after the file that replaced it
            // was deleted.
            if (old != stamps_.end() && old->second == stamps.at(path) && Find(name, kind) == path) continue;
            report.changed.push_back(path);
            std::string typeName;
            auto r = LoadChanged(name, kind, path, typeName);
            if (!r) {
                Log::Error(r.ErrorMessage());
                report.failed.push_back(path);
            } else if (r.Value() && cache_.count(name)) {
                // Just the names in the cache need replacing. Other files were loaded to prove
                // that they can be, and the result is dropped.
                fresh.push_back({name, kind, typeName, r.Value()});
            }
        }
    // Returning here leaves files_, stamps_ and the cache as they were, so the next call sees the
    // same differences again.
    if (!report.Applied()) return report;

    sceneTexts_ = SceneTexts(files, stamps);
    files_ = std::move(files);
    stamps_ = std::move(stamps);
    // Loader-made assets first, so the fields updated in place bind to the new ones.
    for (const Fresh& f : fresh)
        if (f.kind != "asset.json") cache_[f.name] = f.asset;
    for (const Fresh& f : fresh) {
        if (f.kind != "asset.json") continue;
        std::shared_ptr<Asset>& cached = cache_[f.name];
        // The fields of one class cannot be read into another, so a changed type gets a new
        // object; code holding the old pointer keeps the old asset.
        if (!cached || typeid(*cached) != typeid(*f.asset)) cached = f.asset; // another type now: a new asset
        UpdateInPlace(*cached, *f.asset, f.typeName);
    }
    return report;
}

void AssetCatalogue::ReloadIfRequested() {
    if (!reloadRequested_ && !watching_) return;
    // Cleared before the reload, so one request means one attempt even if it fails. While
    // watching_ is set, each call checks the files again.
    reloadRequested_ = false;
    const ReloadReport report = ReloadChanged();
    if (report.Applied()) {
        Log::Info("content: reloaded " + std::to_string(report.changed.size()) + " changed file" +
                  (report.changed.size() == 1 ? "" : "s"));
    } else if (!report.failed.empty()) {
        ContentError("content", std::to_string(report.failed.size()) + " of " + std::to_string(report.changed.size()) +
                                    " changed files failed to load; the game keeps the content it runs on");
    }
}

} // namespace engine

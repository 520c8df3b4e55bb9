/*
 * Tests the scene and screenshot options and hands back the first problem as an Error with text
 * for the user. An option left empty passes untested. The scene goes first, so a bad screenshot
 * path is reported only once the scene is fine.
 */
#include "RunChecks.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "Program.h"
#include "engine/io/AssetCatalogue.h"

namespace bladeway_app {
namespace {

engine::Status CheckScene(const std::string& scene) {
    if (scene.empty()) return {};
    const engine::AssetCatalogue catalogue(ContentRoots());
    if (catalogue.Find(scene, "scene.json")) return {};
    std::string list;
    for (const std::string& name : catalogue.Names("scene.json")) list += (list.empty() ? "" : ", ") + name;
    return engine::Error{"no scene '" + scene + "'; the scenes are " + (list.empty() ? "(none)" : list)};
}

engine::Status CheckScreenshot(const std::string& path) {
    if (path.empty()) return {};
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path file(path);
    if (fs::is_directory(file, ec)) return engine::Error{"--screenshot " + path + ": is a folder, not a file"};
    // A bare "shot.png" has no parent path and is tested against the working folder;
    // "out/shot.png" is tested against "out".
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec))
        return engine::Error{"--screenshot " + path + ": the folder " + folder.string() + " does not exist"};
    // An existing file must itself be writable, while a new one needs a writable folder.
    if (fs::exists(file, ec) ? ::access(path.c_str(), W_OK) != 0 : ::access(folder.c_str(), W_OK) != 0)
        return engine::Error{"--screenshot " + path + ": cannot be written"};
    return {};
}

} // namespace

engine::Status CheckRunOptions(const Options& o) {
    if (engine::Status s = CheckScene(o.scene); !s) return s;
    return CheckScreenshot(o.screenshot);
}

} // namespace bladeway_app

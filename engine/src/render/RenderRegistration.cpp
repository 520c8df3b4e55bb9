// Registers the render module's component and asset types and its file loaders.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "engine/core/ComponentRegistry.h"
#include "engine/io/AssetCatalogue.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRenderSettings.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"

namespace engine {
namespace {
using Json = nlohmann::json;

// Reads a list of fixed-size float tuples ("positions": [[x, y, z], ...]).
template <int N> bool ReadTuples(const Json& j, const char* key, std::vector<glm::vec<N, float>>& out, int minN,
                                 std::string& error, int* components = nullptr) {
    // A missing key is no error: out and components stay as they were, so the caller's defaults
    // hold.
    if (!j.contains(key)) return true;
    const Json& a = j[key];
    if (!a.is_array()) {
        error = std::string("/") + key + ": expected an array";
        return false;
    }
    out.clear();
    out.reserve(a.size());
    int seen = minN;
    for (size_t i = 0; i < a.size(); ++i) {
        const Json& t = a[i];
        if (!t.is_array() || static_cast<int>(t.size()) < minN || static_cast<int>(t.size()) > N) {
            error = std::string("/") + key + "/" + std::to_string(i) + ": expected " + std::to_string(minN) +
                    (minN == N ? "" : " to " + std::to_string(N)) + " numbers";
            return false;
        }
        // The zero fill pads short tuples: [0.5, 1] with N = 4 becomes (0.5, 1, 0, 0).
        glm::vec<N, float> v(0.0f);
        for (size_t k = 0; k < t.size(); ++k) {
            if (!t[k].is_number()) {
                // Errors name the place as a path: a bad second number in the fourth uv0 entry
                // reads "/uv0/3/1: expected a number".
                error = std::string("/") + key + "/" + std::to_string(i) + "/" + std::to_string(k) + ": expected a number";
                return false;
            }
            v[static_cast<int>(k)] = t[k].get<float>();
        }
        seen = std::max(seen, static_cast<int>(t.size()));
        out.push_back(v);
    }
    // The widest tuple sets the count: [[0, 1], [0, 1, 2]] gives 3, and an empty list gives 0.
    if (components) *components = a.empty() ? 0 : seen;
    return true;
}

// Reads the sections of the file into one mesh, then derives the bounds and any missing normals,
// stamps the mesh and checks it. Errors returned here start with the path, so a message can be
// traced to its file.
Result<std::shared_ptr<Asset>> LoadMeshFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) return Error{path + ": cannot open the file"};
    // With exceptions turned off, malformed text gives a discarded value, which the next line
    // turns into an Error.
    Json j = Json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return Error{path + ": not a JSON object"};
    auto mesh = std::make_shared<Mesh>();
    std::string error;
    std::vector<Vec4> colors;
    // The chain stops at the first bad list, so error holds that list's message.
    bool ok = ReadTuples<3>(j, "positions", mesh->positions, 3, error) && ReadTuples<3>(j, "normals", mesh->normals, 3, error) &&
              ReadTuples<4>(j, "tangents", mesh->tangents, 4, error) && ReadTuples<4>(j, "colors", colors, 3, error);
    // Reads uv0 to uv3, each entry two to four numbers wide. Testing ok in the condition keeps an
    // earlier error from being overwritten by a later channel.
    for (int c = 0; ok && c < 4; ++c) {
        const std::string key = "uv" + std::to_string(c);
        ok = ReadTuples<4>(j, key.c_str(), mesh->uv[c], 2, error, &mesh->uvComponents[c]);
    }
    if (!ok) return Error{path + ": " + error};
    for (const Vec4& c : colors) mesh->colors.emplace_back(c.x, c.y, c.z, c.w);
    // Three-number colours were padded with 0, which would leave their alpha at 0; they get 1
    // instead, so [1, 0, 0] ends as (1, 0, 0, 1). The original JSON is consulted because the
    // padded values no longer show how long each entry was.
    if (j.contains("colors"))
        for (size_t i = 0; i < j["colors"].size(); ++i)
            if (j["colors"][i].size() == 3) mesh->colors[i].a = 1;
    if (j.contains("submeshes")) {
        const Json& s = j["submeshes"];
        if (!s.is_array()) return Error{path + ": /submeshes: expected an array of index arrays"};
        for (size_t m = 0; m < s.size(); ++m) {
            if (!s[m].is_array()) return Error{path + ": /submeshes/" + std::to_string(m) + ": expected an array of indices"};
            SubMesh sm;
            for (const Json& i : s[m]) {
                // Turns away -1 and 2.0 alike, since the parser stores the first as a signed
                // integer and the second as a float.
                if (!i.is_number_unsigned()) return Error{path + ": /submeshes/" + std::to_string(m) + ": indices are whole numbers >= 0"};
                sm.indices.push_back(i.get<uint32_t>());
            }
            mesh->submeshes.push_back(std::move(sm));
        }
    }
    if (j.contains("boneWeights")) {
        for (const Json& w : j["boneWeights"]) {
            BoneWeight bw;
            // Weights that a short list does not give stay 0; entries past the fourth are ignored
            // below.
            bw.weight = {0, 0, 0, 0};
            if (!w.is_object() || !w.contains("index") || !w.contains("weight"))
                return Error{path + ": /boneWeights: each entry is {\"index\": [...], \"weight\": [...]}"};
            for (size_t k = 0; k < 4 && k < w["index"].size(); ++k) bw.index[k] = w["index"][k].get<uint16_t>();
            for (size_t k = 0; k < 4 && k < w["weight"].size(); ++k) bw.weight[k] = w["weight"][k].get<float>();
            mesh->boneWeights.push_back(bw);
        }
    }
    if (j.contains("bindPoses")) {
        for (const Json& m : j["bindPoses"]) {
            if (!m.is_array() || m.size() != 16) return Error{path + ": /bindPoses: each entry is 16 numbers, column by column"};
            Mat4 mat(1.0f);
            // k / 4 is the column and k % 4 the row, the order in which glm indexes a matrix: k =
            // 13 lands in column 3, row 1.
            for (int k = 0; k < 16; ++k) mat[k / 4][k % 4] = m[static_cast<size_t>(k)].get<float>();
            mesh->bindPoses.push_back(mat);
        }
    }
    mesh->RecalculateBounds();
    // Normals from the file are kept; they are computed only when there are none and there are
    // submeshes to work from.
    if (mesh->normals.empty() && !mesh->submeshes.empty()) mesh->RecalculateNormals();
    // The asset's name is the file name up to its first dot, so "crate.mesh.json" gives "crate".
    AssetCatalogue::Stamp(*mesh, std::filesystem::path(path).filename().string().substr(0, std::filesystem::path(path).filename().string().find('.')), path);
    // Comes last so that it sees the finished mesh, computed normals included.
    if (Status s = mesh->Check(); !s) return Error{path + ": " + s.ErrorMessage()};
    return std::shared_ptr<Asset>(mesh);
}
} // namespace

// The registered names are separate strings, so renaming a class leaves the name it is registered
// under unchanged.
void RegisterRenderComponents() {
    ComponentRegistry::Register<Camera>("Camera");
    ComponentRegistry::Register<CameraRenderSettings>("CameraRenderSettings");
    ComponentRegistry::Register<Light>("Light");
    ComponentRegistry::Register<RenderSettings>("RenderSettings");
    ComponentRegistry::Register<MeshFilter>("MeshFilter");
    ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
    ComponentRegistry::Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
    ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
    ComponentRegistry::Register<TrailRenderer>("TrailRenderer");
    AssetCatalogue::RegisterType<Material>("Material");
    AssetCatalogue::RegisterType<Sprite>("Sprite");
    // LoadFile's result holds a texture, while a loader must answer with an Asset pointer, so both
    // outcomes are repacked.
    AssetCatalogue::RegisterLoader("png", [](const std::string& path) -> Result<std::shared_ptr<Asset>> {
        auto t = Texture::LoadFile(path);
        if (!t) return Error{t.ErrorMessage()};
        return std::shared_ptr<Asset>(t.Value());
    });
    AssetCatalogue::RegisterLoader("mesh.json", LoadMeshFile);
}

} // namespace engine

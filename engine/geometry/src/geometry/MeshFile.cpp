/*
 * Turns a mesh file into a finished Mesh asset, trying two readers in turn. LoadMeshFile first
 * offers the whole text to ReadPlainMeshText; if that returns false, ReadMeshJson parses the file
 * into a JSON tree and lets MeshReader fill a fresh mesh from it. MeshReader keeps its first fault
 * and its later calls then do nothing, so the outcome is tested once, after the last member. The
 * steps after reading (colours, bounds, normals, name, check) are the same for both readers.
 */
#include "geometry/MeshFile.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/geometry/Mesh.h"
#include "engine/io/AssetCatalogue.h"
#include "engine/io/ContentLimits.h"
#include "geometry/PlainMeshText.h"
#include "io/JsonFields.h"

namespace engine {
namespace {
using json_io::Json;
namespace limits = content_limits;

// Reads a mesh file's members; the first fault is kept with its JSON path.
class MeshReader {
public:
    // Keeps a reference to the document, which must outlive the reader.
    explicit MeshReader(const Json& doc) : doc_(doc) {}
    bool Ok() const { return error_.empty(); }
    const std::string& ErrorMessage() const { return error_; }

    // A list of fixed-size float tuples ("positions": [[x, y, z], ...]); missing members fill from
    // `fill`. `bound` limits the magnitude of each number.
    template <int N>
    void Tuples(const char* key, std::vector<glm::vec<N, float>>& out, int minN, float bound,
                glm::vec<N, float> fill = glm::vec<N, float>(0.0f), int* components = nullptr) {
        // For an absent member List returns null, so `out` and `components` keep the values they
        // had.
        const Json* a = List(key, limits::kMaxMeshVertices);
        if (!a) return;
        out.clear();
        out.reserve(a->size());
        // Ends as the widest tuple of the list: uv rows of 2, 3 and 2 numbers give 3 components.
        int seen = minN;
        for (size_t i = 0; i < a->size() && Ok(); ++i) {
            // The JSON path of a fault is made only when there is one.
            auto path = [&] { return std::string("/") + key + "/" + std::to_string(i); };
            const Json& t = (*a)[i];
            if (!t.is_array() || static_cast<int>(t.size()) < minN || static_cast<int>(t.size()) > N)
                return Fail(path(), "expected " + std::to_string(minN) + (minN == N ? "" : " to " + std::to_string(N)) +
                                        " numbers");
            // Starting from `fill` completes a short tuple: the colour [1, 0.5, 0] with fill (0,
            // 0, 0, 1) becomes (1, 0.5, 0, 1).
            glm::vec<N, float> v = fill;
            // A bad number ends this loop and the outer one through Ok(). The half-read tuple is
            // still appended, which does no harm because the caller drops the mesh on a fault.
            for (size_t k = 0; k < t.size() && Ok(); ++k)
                v[static_cast<int>(k)] = Number(
                    t[k], [&] { return path() + "/" + std::to_string(k); }, -bound, bound);
            seen = std::max(seen, static_cast<int>(t.size()));
            out.push_back(v);
        }
        if (components) *components = a->empty() ? 0 : seen;
    }

    void Submeshes(std::vector<SubMesh>& out) {
        const Json* s = List("submeshes", limits::kMaxSubmeshes);
        // The index limit applies to the mesh as a whole: submeshes of 6 and 12 indices bring this
        // to 18. It is tested before memory is reserved for the list.
        size_t total = 0;
        for (size_t m = 0; s && m < s->size() && Ok(); ++m) {
            const std::string path = "/submeshes/" + std::to_string(m);
            const Json& list = (*s)[m];
            if (!list.is_array()) return Fail(path, "expected an array of indices");
            total += list.size();
            if (total > limits::kMaxMeshIndices)
                return Fail(path, "a mesh holds at most " + std::to_string(limits::kMaxMeshIndices) + " indices");
            SubMesh sm;
            sm.indices.reserve(list.size());
            for (size_t i = 0; i < list.size() && Ok(); ++i)
                sm.indices.push_back(Whole(
                    list[i], [&] { return path + "/" + std::to_string(i); }, UINT32_MAX));
            out.push_back(std::move(sm));
        }
    }

    void BoneWeights(std::vector<BoneWeight>& out) {
        const Json* a = List("boneWeights", limits::kMaxMeshVertices);
        for (size_t v = 0; a && v < a->size() && Ok(); ++v) {
            const std::string path = "/boneWeights/" + std::to_string(v);
            const Json& w = (*a)[v];
            // The order of the tests matters: both members are known to exist before they are
            // looked up. The two lists may differ in length.
            if (!w.is_object() || !w.contains("index") || !w.contains("weight") || !w["index"].is_array() ||
                !w["weight"].is_array() || w["index"].size() > 4 || w["weight"].size() > 4)
                return Fail(path, "each entry is {\"index\": [up to 4 bones], \"weight\": [up to 4 weights 0..1]}");
            BoneWeight bw;
            // A short weight list leaves the remaining weights at zero: [0.75, 0.25] is stored as
            // 0.75, 0.25, 0, 0.
            bw.weight = {0, 0, 0, 0};
            for (size_t k = 0; k < w["index"].size() && Ok(); ++k)
                bw.index[k] = static_cast<uint16_t>(Whole(
                    w["index"][k], [&] { return path + "/index/" + std::to_string(k); }, UINT16_MAX));
            for (size_t k = 0; k < w["weight"].size() && Ok(); ++k)
                bw.weight[k] = Number(
                    w["weight"][k], [&] { return path + "/weight/" + std::to_string(k); }, 0.0f, 1.0f);
            out.push_back(bw);
        }
    }

    void BindPoses(std::vector<Mat4>& out) {
        const Json* a = List("bindPoses", limits::kMaxBones);
        for (size_t b = 0; a && b < a->size() && Ok(); ++b) {
            const std::string path = "/bindPoses/" + std::to_string(b);
            const Json& m = (*a)[b];
            if (!m.is_array() || m.size() != 16) return Fail(path, "each entry is 16 numbers, column by column");
            Mat4 mat(1.0f);
            // Number k goes to column k / 4, row k % 4, so k = 13 is written to mat[3][1].
            for (int k = 0; k < 16 && Ok(); ++k)
                mat[k / 4][k % 4] = Number(
                    m[static_cast<size_t>(k)], [&] { return path + "/" + std::to_string(k); },
                    -limits::kMaxMeshCoordinate, limits::kMaxMeshCoordinate);
            out.push_back(mat);
        }
    }

private:
    void Fail(const std::string& path, const std::string& reason) {
        // Later faults are dropped, so the message names the earliest one in reading order.
        if (error_.empty()) error_ = path + ": " + reason;
    }
    const Json* List(const char* key, size_t maxSize) {
        // A missing member is no fault; every member of a mesh file is optional at this stage.
        if (!Ok() || !doc_.contains(key)) return nullptr;
        const Json& a = doc_[key];
        const std::string path = std::string("/") + key;
        if (!a.is_array()) {
            Fail(path, "expected an array");
            return nullptr;
        }
        // Refusing an oversized list here means callers can reserve a->size() elements without a
        // further test.
        if (a.size() > maxSize) {
            Fail(path,
                 "a mesh holds at most " + std::to_string(maxSize) + " of these, got " + std::to_string(a.size()));
            return nullptr;
        }
        return &a;
    }
    // `path` makes the value's JSON path for the message of a fault.
    template <class Path> float Number(const Json& j, const Path& path, float lo, float hi) {
        if (!j.is_number()) {
            Fail(path(), "expected a number");
            return 0;
        }
        const double d = j.get<double>();
        // The range is tested on the double, before narrowing. 1e39 is finite as a double but
        // beyond the largest float, so it is refused here instead of reaching the cast.
        if (!std::isfinite(d) || d < lo || d > hi) {
            // An upper bound of the largest float means that the caller set no range of its own,
            // and the fault then gets the general float message.
            if (hi == std::numeric_limits<float>::max()) {
                Fail(path(), json_io::kFloatRange);
                return 0;
            }
            std::ostringstream range;
            range << lo << " .. " << hi;
            Fail(path(), "expected a number in " + range.str());
            return 0;
        }
        return static_cast<float>(d);
    }
    template <class Path> uint32_t Whole(const Json& j, const Path& path, uint64_t max) {
        // Only numbers held as unsigned integers pass, so -1 and 1.5 are refused. With `max` at
        // most UINT32_MAX, as both callers have it, the cast below loses nothing.
        if (!j.is_number_unsigned() || j.get<uint64_t>() > max) {
            Fail(path(), "expected a whole number 0.." + std::to_string(max));
            return 0;
        }
        return static_cast<uint32_t>(j.get<uint64_t>());
    }

    const Json& doc_;
    std::string error_;
};

// The whole file as text; false when it cannot be read.
bool ReadText(const std::string& path, std::string& text) {
    // Opening at the end lets tellg give the size in bytes; binary mode keeps that size equal to
    // the number of characters read.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size < 0) return false;
    text.resize(static_cast<size_t>(size));
    in.seekg(0);
    // A read that comes up short sets the stream's fail state and gives false. An empty file
    // succeeds with empty text.
    return static_cast<bool>(in.read(text.data(), size));
}

// Through the JSON tree, with a message for every fault.
Status ReadMeshJson(const std::string& path, Mesh& mesh, std::vector<Vec4>& colors) {
    auto doc = json_io::ReadFile(path);
    if (!doc) return Error{doc.ErrorMessage()};
    const Json& j = doc.Value();
    if (!j.is_object()) return Error{path + ": /: a mesh file holds one JSON object"};
    // `read` refers into `doc`, so both stay in this scope until the error message has been taken.
    MeshReader read(j);
    constexpr float kAnyFloat = std::numeric_limits<float>::max();
    read.Tuples<3>("positions", mesh.positions, 3, limits::kMaxMeshCoordinate);
    read.Tuples<3>("normals", mesh.normals, 3, kAnyFloat);
    read.Tuples<4>("tangents", mesh.tangents, 4, kAnyFloat);
    // Colours may have three or four numbers; the fill makes a missing alpha 1.
    read.Tuples<4>("colors", colors, 3, kAnyFloat, Vec4(0, 0, 0, 1));
    for (int c = 0; c < 4; ++c) {
        const std::string key = "uv" + std::to_string(c);
        // A set may mix rows of 2 to 4 numbers. The missing ones are 0, and uvComponents[c]
        // records the widest row.
        read.Tuples<4>(key.c_str(), mesh.uv[c], 2, kAnyFloat, Vec4(0.0f), &mesh.uvComponents[c]);
    }
    read.Submeshes(mesh.submeshes);
    read.BoneWeights(mesh.boneWeights);
    read.BindPoses(mesh.bindPoses);
    if (!read.Ok()) return Error{path + ": " + read.ErrorMessage()};
    return Status::Success();
}

} // namespace

Result<std::shared_ptr<Asset>> LoadMeshFile(const std::string& path) {
    auto mesh = std::make_shared<Mesh>();
    std::vector<Vec4> colors;
    // Files as the content tools write them are read straight from the text; any other file (and
    // any fault) goes through the JSON tree, which names the fault.
    std::string text;
    // A file that cannot be read also takes this branch, so that ReadMeshJson supplies the error
    // for it.
    if (!ReadText(path, text) || !ReadPlainMeshText(text, *mesh, colors)) {
        // The quick reader may have stopped halfway. Submeshes, bone weights and bind poses are
        // appended to what is there, so two submeshes read before the stop would appear twice if
        // the same mesh were used again.
        mesh = std::make_shared<Mesh>();
        colors.clear();
        if (Status s = ReadMeshJson(path, *mesh, colors); !s) return Error{s.ErrorMessage()};
    }
    for (const Vec4& c : colors) mesh->colors.emplace_back(c.x, c.y, c.z, c.w);
    mesh->RecalculateBounds();
    // Normals from the file are kept; they are computed only when it gave none and there is at
    // least one submesh.
    if (mesh->normals.empty() && !mesh->submeshes.empty()) mesh->RecalculateNormals();
    const std::string file = std::filesystem::path(path).filename().string();
    // The name ends at the first dot, as in the catalogue: "Crate.low.mesh.json" is stamped
    // "Crate". Without a dot, find gives npos and the whole file name is used.
    AssetCatalogue::Stamp(*mesh, file.substr(0, file.find('.')), path);
    if (Status s = mesh->Check(); !s) return Error{path + ": " + s.ErrorMessage()};
    return std::shared_ptr<Asset>(mesh);
}

} // namespace engine

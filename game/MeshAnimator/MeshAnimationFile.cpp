/*
 * Converts a list of equally sized meshes to one compact binary file and back. The writer checks
 * the frames, builds the bytes in memory through Writer and only then opens the file; the reader
 * checks signature, version, counts and total size before it allocates, then fills each mesh in
 * file order through Reader. Both sides must agree on the order of fields and on the difference
 * between frames, which FrameWords prepares for writing and AddPrevious undoes on reading.
 * RegisterMeshAnimationLoader connects the reader to the asset catalogue.
 */
#include "MeshAnimator/MeshAnimationFile.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <type_traits>

#include "engine/io/AssetCatalogue.h"
#include "engine/io/ContentLimits.h"

namespace MeshAnimator {
namespace {

static_assert(std::endian::native == std::endian::little, "the compact mesh animation form is little-endian");

constexpr char kMagic[] = "BWMESHANIM";
// The array also holds the terminating zero, which is not written to the file: sizeof gives 11,
// the signature takes 10 bytes.
constexpr size_t kMagicSize = sizeof(kMagic) - 1;
// Version 2 stores each frame after the first as the bitwise difference (exclusive or of the 32-bit
// words) from the frame before: the same numbers, a third smaller once compressed (the web page's
// download). Version 1 files (every frame as it is) still load.
constexpr uint32_t kVersion = 2;
// Guards against absurd counts in a damaged header before anything is allocated.
constexpr uint32_t kMaxVertices = static_cast<uint32_t>(engine::content_limits::kMaxMeshVertices);
// 16384 frames.
constexpr uint32_t kMaxFrames = 1u << 14;
// Three floats of position and three of normal, 24 bytes for each vertex in each frame.
constexpr size_t kFrameBytesPerVertex = 6 * sizeof(float);

// Appends raw values to a vector owned by the caller, which must outlive the Writer. Values go out
// in memory order, which is why the build insists on a little-endian machine.
class Writer {
public:
    explicit Writer(std::vector<char>& out) : out_(out) {}
    void Bytes(const void* data, size_t size) {
        const auto* p = static_cast<const char*>(data);
        out_.insert(out_.end(), p, p + size);
    }
    void U32(uint32_t v) { Bytes(&v, sizeof v); }
    void F32(float v) { Bytes(&v, sizeof v); }

private:
    std::vector<char>& out_;
};

// Reads the file in order straight into its destinations (no copy of the whole file).
class Reader {
public:
    // False when the file cannot be opened.
    bool Open(const std::string& path) {
        // Opening at the end lets tellg report the size; the next step goes back to the start for
        // reading.
        in_.open(path, std::ios::binary | std::ios::ate);
        if (!in_) return false;
        const std::streamoff size = in_.tellg();
        in_.seekg(0);
        // tellg gives -1 on failure, which must not turn into a huge unsigned size.
        size_ = size > 0 ? static_cast<uint64_t>(size) : 0;
        return static_cast<bool>(in_);
    }
    bool Bytes(void* dst, size_t size) {
        // Tested against the known size first, so a request that is too long fails without
        // touching the destination or moving the position.
        if (size > Remaining()) return false;
        // An empty vector may hand over a null data pointer; a read of nothing succeeds without
        // using it.
        if (size == 0) return true;
        if (!in_.read(static_cast<char*>(dst), static_cast<std::streamsize>(size))) return false;
        pos_ += size;
        return true;
    }
    bool U32(uint32_t& v) { return Bytes(&v, sizeof v); }
    // A run of packed 4-byte values (floats or indices) into an already sized vector.
    template <class Tuple> bool Packed(std::vector<Tuple>& out) {
        // The bytes are read straight over the elements, which is only allowed for trivially
        // copyable types.
        static_assert(sizeof(Tuple) % 4 == 0 && std::is_trivially_copyable_v<Tuple>);
        return Bytes(out.data(), out.size() * sizeof(Tuple));
    }
    bool AtEnd() const { return pos_ == size_; }
    // Cannot wrap below zero, because pos_ advances only after a read that was checked against
    // this value.
    uint64_t Remaining() const { return size_ - pos_; }

private:
    std::ifstream in_;
    uint64_t size_ = 0, pos_ = 0;
};

// A frame's positions then normals as the 32-bit words of their floats.
void FrameWords(const engine::Mesh& frame, std::vector<uint32_t>& out) {
    // Positions come first and normals after them, as in the file: 5 vertices with normals give 15
    // + 15 = 30 words. The resize reuses the buffer, and the two copies overwrite all of it.
    out.resize(frame.positions.size() * 3 + frame.normals.size() * 3);
    std::memcpy(out.data(), frame.positions.data(), frame.positions.size() * sizeof(engine::Vec3));
    std::memcpy(out.data() + frame.positions.size() * 3, frame.normals.data(),
                frame.normals.size() * sizeof(engine::Vec3));
}

// Undoes version 2's difference: `stream` (positions or normals, as read) exclusive-or the same
// stream of the frame before.
void AddPrevious(std::vector<engine::Vec3>& stream, const std::vector<engine::Vec3>& previous) {
    static_assert(sizeof(engine::Vec3) == 3 * sizeof(uint32_t));
    // `previous` must hold at least as many elements as `stream`. Exclusive-or is its own inverse:
    // 1.0 is 0x3F800000 and 1.5 is 0x3FC00000, so the file holds 0x00400000, and combining that
    // with 1.0 again gives exactly 1.5. Working on words rather than floats keeps every bit.
    for (size_t i = 0; i < stream.size(); ++i) {
        uint32_t a[3], b[3];
        std::memcpy(a, &stream[i], sizeof a);
        std::memcpy(b, &previous[i], sizeof b);
        for (int k = 0; k < 3; ++k) a[k] ^= b[k];
        std::memcpy(&stream[i], a, sizeof a);
    }
}

} // namespace

engine::Status WriteMeshAnimationFile(const std::string& path,
                                      const std::vector<std::shared_ptr<engine::Mesh>>& frames) {
    if (frames.empty() || !frames[0]) return engine::Error{path + ": a mesh animation needs at least one frame"};
    const engine::Mesh& first = *frames[0];
    const size_t vertexCount = first.VertexCount();
    // One vertex count stands in the header for all frames, so each frame must match it and have a
    // normal for each vertex. Colours and submeshes are written from frame 0 alone.
    for (size_t f = 0; f < frames.size(); ++f) {
        if (!frames[f] || frames[f]->VertexCount() != vertexCount)
            return engine::Error{path + ": frame " + std::to_string(f) + " has another vertex count than frame 0"};
        if (frames[f]->normals.size() != vertexCount)
            return engine::Error{path + ": frame " + std::to_string(f) + " has no normals"};
    }
    // The file is opened only after the checks and the encoding, so a refused animation leaves an
    // existing file at this path untouched.
    std::vector<char> bytes;
    Writer w(bytes);
    w.Bytes(kMagic, kMagicSize);
    w.U32(kVersion);
    w.U32(static_cast<uint32_t>(vertexCount));
    w.U32(static_cast<uint32_t>(frames.size()));
    w.U32(static_cast<uint32_t>(first.submeshes.size()));
    w.U32(first.colors.empty() ? 0u : 1u);
    for (const auto& c : first.colors) {
        w.F32(c.r);
        w.F32(c.g);
        w.F32(c.b);
        w.F32(c.a);
    }
    for (const auto& s : first.submeshes) {
        w.U32(static_cast<uint32_t>(s.indices.size()));
        for (uint32_t i : s.indices) w.U32(i);
    }
    std::vector<uint32_t> previous, words;
    for (const auto& frame : frames) {
        FrameWords(*frame, words);
        // `previous` is empty only for the first frame, whose words therefore go out unchanged and
        // give the reader its starting point.
        for (size_t i = 0; i < words.size(); ++i) w.U32(previous.empty() ? words[i] : words[i] ^ previous[i]);
        // The words just written become the reference for the next frame; the swap hands over the
        // buffer without copying it.
        previous.swap(words);
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return engine::Error{path + ": cannot write the file"};
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) return engine::Error{path + ": writing failed"};
    return engine::Status::Success();
}

engine::Result<std::shared_ptr<MeshAnimation>> ReadMeshAnimationFile(const std::string& path) {
    Reader r;
    if (!r.Open(path)) return engine::Error{path + ": cannot open the file"};
    char magic[kMagicSize];
    uint32_t version = 0, vertexCount = 0, frameCount = 0, submeshCount = 0, hasColors = 0;
    if (!r.Bytes(magic, kMagicSize) || std::memcmp(magic, kMagic, kMagicSize) != 0)
        return engine::Error{path + ": not a mesh animation file (bad signature)"};
    // `version` starts at 0, so a file that ends right after the signature is reported as version
    // 0.
    if (!r.U32(version) || version < 1 || version > kVersion)
        return engine::Error{path + ": unsupported mesh animation version " + std::to_string(version)};
    if (!r.U32(vertexCount) || !r.U32(frameCount) || !r.U32(submeshCount) || !r.U32(hasColors))
        return engine::Error{path + ": the header is cut short"};
    if (frameCount == 0) return engine::Error{path + ": frames: the animation has no frames"};
    if (vertexCount > kMaxVertices || frameCount > kMaxFrames || submeshCount > engine::content_limits::kMaxSubmeshes ||
        hasColors > 1)
        return engine::Error{path + ": the header's counts are out of range"};
    // Everything after the header has a size the counts fix (the submeshes' indices aside): refuse
    // a file too short for them before allocating anything.
    const uint64_t colourBytes = hasColors ? uint64_t{vertexCount} * 4 * sizeof(float) : 0;
    // Widened to 64 bits before multiplying, since frames times vertices times 24 can exceed 32
    // bits.
    const uint64_t frameBytes = uint64_t{frameCount} * vertexCount * kFrameBytesPerVertex;
    // For example, 30 frames of 1000 vertices with colours and 2 submeshes need at least 16000 + 8
    // + 720000 = 736008 bytes here.
    if (r.Remaining() < colourBytes + uint64_t{submeshCount} * sizeof(uint32_t) + frameBytes)
        return engine::Error{path + ": the file is shorter than its header's counts need"};
    auto finite = [](const engine::Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    auto inRange = [](const engine::Vec3& v) {
        const float m = engine::content_limits::kMaxMeshCoordinate;
        return std::abs(v.x) <= m && std::abs(v.y) <= m && std::abs(v.z) <= m;
    };

    engine::Mesh shared;
    if (hasColors) {
        shared.colors.resize(vertexCount);
        if (!r.Packed(shared.colors)) return engine::Error{path + ": the colours are cut short or not finite"};
        // A NaN or infinity in a channel carries over into the sum, so one test covers all four.
        for (const auto& c : shared.colors)
            if (!std::isfinite(c.r + c.g + c.b + c.a))
                return engine::Error{path + ": the colours are cut short or not finite"};
    }
    shared.submeshes.resize(submeshCount);
    for (uint32_t s = 0; s < submeshCount; ++s) {
        uint32_t count = 0;
        // The frames' bytes are set aside first; testing that they fit keeps the unsigned
        // subtraction below from wrapping. With 24000 bytes remaining and 18000 kept for frames, a
        // submesh may claim at most 6000 bytes, or 1500 indices. This happens before the resize,
        // so a damaged count cannot cause a huge allocation.
        if (!r.U32(count) || r.Remaining() < frameBytes ||
            uint64_t{count} * sizeof(uint32_t) > r.Remaining() - frameBytes)
            return engine::Error{path + ": submesh " + std::to_string(s) + " is cut short"};
        auto& indices = shared.submeshes[s].indices;
        indices.resize(count);
        if (!r.Packed(indices)) return engine::Error{path + ": submesh " + std::to_string(s) + " is cut short"};
        // Drawing code uses these indices to look up vertices, so each one must be below the
        // vertex count.
        for (uint32_t i : indices)
            if (i >= vertexCount)
                return engine::Error{path + ": submesh " + std::to_string(s) + " has an index past the vertices"};
        if (count % 3 != 0)
            return engine::Error{path + ": submesh " + std::to_string(s) + " does not hold whole triangles"};
    }

    auto animation = std::make_shared<MeshAnimation>();
    // Without a slash, find_last_of gives npos, and adding 1 wraps to 0, which keeps the whole
    // path. The base name ends at the first dot: "meshes/run.meshanim" gives "run", and its frames
    // are stamped "run#0", "run#1" and so on.
    const std::string stem = path.substr(path.find_last_of('/') + 1);
    const std::string baseName = stem.substr(0, stem.find('.'));
    for (uint32_t f = 0; f < frameCount; ++f) {
        auto mesh = std::make_shared<engine::Mesh>();
        // Each frame is a complete mesh with its own copy of the colours and submeshes, though the
        // file stores them once.
        mesh->colors = shared.colors;
        mesh->submeshes = shared.submeshes;
        mesh->positions.resize(vertexCount);
        mesh->normals.resize(vertexCount);
        if (!r.Packed(mesh->positions)) return engine::Error{path + ": frame " + std::to_string(f) + " is cut short"};
        // Must come before the checks below: the stored difference is a bit pattern, not a
        // coordinate. The frame before has already been decoded, so each frame builds on real
        // values.
        if (version >= 2 && f > 0) AddPrevious(mesh->positions, animation->frames.back()->positions);
        for (const auto& p : mesh->positions)
            if (!finite(p) || !inRange(p))
                return engine::Error{
                    path + ": frame " + std::to_string(f) + " has a position that is not finite or farther than " +
                    std::to_string(static_cast<int>(engine::content_limits::kMaxMeshCoordinate)) + " from the origin"};
        if (!r.Packed(mesh->normals)) return engine::Error{path + ": frame " + std::to_string(f) + " is cut short"};
        // back() is still the frame before, because the current mesh is appended only at the end
        // of the loop.
        if (version >= 2 && f > 0) AddPrevious(mesh->normals, animation->frames.back()->normals);
        for (const auto& n : mesh->normals)
            if (!finite(n))
                return engine::Error{path + ": frame " + std::to_string(f) + " has a normal that is not finite"};
        // The bounds depend on the positions, so they are computed after decoding.
        mesh->RecalculateBounds();
        engine::AssetCatalogue::Stamp(*mesh, baseName + "#" + std::to_string(f), path);
        animation->frames.emplace_back(std::move(mesh));
    }
    // Leftover bytes mean that the counts and the content disagree, so the file is refused even
    // though all frames were read.
    if (!r.AtEnd()) return engine::Error{path + ": unexpected bytes after the last frame"};
    return animation;
}

void RegisterMeshAnimationLoader() {
    engine::AssetCatalogue::RegisterLoader(
        "meshanim", [](const std::string& path) -> engine::Result<std::shared_ptr<engine::Asset>> {
            // The catalogue expects a result holding the base class Asset, so the error text is
            // passed on unchanged and the animation's shared pointer is converted, with ownership
            // moved along.
            auto r = ReadMeshAnimationFile(path);
            if (!r) return engine::Error{r.ErrorMessage()};
            return std::shared_ptr<engine::Asset>(std::move(r.Value()));
        });
}

} // namespace MeshAnimator

/*
 * Parses mesh text in a single forward pass, without building a tree. ReadPlainMeshText takes the
 * members in the order of the file and chooses a reader by key; those readers nest
 * PlainText::Array calls whose callbacks write straight into the mesh. All of them share one
 * cursor, which only moves forward, so a false result cannot be retried and is passed up to the
 * caller, with partial output left behind. The limits and number rules have to stay in step with
 * MeshReader, since the loader uses whichever result it gets.
 */
#include "geometry/PlainMeshText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "engine/io/ContentLimits.h"

namespace engine {
namespace {
namespace limits = content_limits;

// A decimal number already checked for its form, read with correct rounding. libc++ 13 (the web
// build's) has no floating-point from_chars; strtod rounds correctly as well, in the C locale the
// program runs in.
bool ReadDouble(const char* start, const char* end, double& value) {
#if defined(__cpp_lib_to_chars)
    const auto r = std::from_chars(start, end, value);
    // The whole range must be consumed. A value too large for a double, such as 1e999, sets an
    // error code and is refused.
    return r.ec == std::errc() && r.ptr == end;
#else
    // strtod needs a terminated string, while the number sits in the middle of the text, hence the
    // copy.
    const std::string text(start, end);
    char* stop = nullptr;
    value = std::strtod(text.c_str(), &stop);
    // strtod reports overflow as infinity, which isfinite turns into a refusal.
    return stop == text.c_str() + text.size() && std::isfinite(value);
#endif
}

// A cursor over the text; every Read returns false at the first thing it does not take.
class PlainText {
public:
    // Holds pointers into `text`, which must stay alive and unchanged while the cursor is used.
    explicit PlainText(const std::string& text) : p_(text.data()), end_(text.data() + text.size()) {}

    bool Take(char c) {
        SkipSpace();
        // On a mismatch only white space has been passed, so the caller can go on to test for
        // another character at the same place.
        if (p_ == end_ || *p_ != c) return false;
        ++p_;
        return true;
    }
    bool AtEnd() {
        SkipSpace();
        return p_ == end_;
    }
    // A key of printable ASCII without escapes.
    bool Key(std::string& out) {
        if (!Take('"')) return false;
        const char* start = p_;
        while (p_ != end_ && *p_ != '"') {
            // Where char is signed, bytes from 0x80 up are negative and fail the first comparison;
            // where it is unsigned they fail the second. Non-ASCII keys are refused either way.
            if (*p_ == '\\' || *p_ < 0x20 || *p_ > 0x7e) return false;
            ++p_;
        }
        if (p_ == end_) return false;
        out.assign(start, p_);
        ++p_;
        // The colon belongs to the key, so the cursor is left in front of the value.
        return Take(':');
    }
    // A JSON number as the JSON reader gives it to the mesh reader: whole numbers through their
    // integer value, others correctly rounded. `whole` tells a number without sign, fraction or
    // exponent (its value then in `unsignedValue`).
    bool Number(double& value, bool& whole, uint64_t& unsignedValue) {
        SkipSpace();
        const char* start = p_;
        const bool negative = p_ != end_ && *p_ == '-';
        if (negative) ++p_;
        if (p_ == end_ || !IsDigit(*p_)) return false;
        // A leading zero stands alone, as JSON requires. In "012" the number ends after the 0, and
        // the caller then fails on the 1 where it wants a comma or a bracket.
        if (*p_ == '0') ++p_;
        else
            while (p_ != end_ && IsDigit(*p_)) ++p_;
        const char* integerEnd = p_;
        bool fraction = false;
        if (p_ != end_ && *p_ == '.') {
            fraction = true;
            // At least one digit must follow the point, so "1." is refused.
            if (++p_ == end_ || !IsDigit(*p_)) return false;
            while (p_ != end_ && IsDigit(*p_)) ++p_;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            fraction = true;
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_ || !IsDigit(*p_)) return false;
            while (p_ != end_ && IsDigit(*p_)) ++p_;
        }
        whole = !negative && !fraction;
        // `unsignedValue` is not set on this path; callers must look at `whole` before using it.
        if (fraction) return ReadDouble(start, p_, value);
        uint64_t magnitude = 0;
        const auto r = std::from_chars(start + (negative ? 1 : 0), integerEnd, magnitude);
        // Digits that do not fit 64 bits are refused, which sends the file to the JSON tree.
        if (r.ec != std::errc() || r.ptr != integerEnd) return false;
        if (negative) {
            if (magnitude > uint64_t{1} << 63) return false;
            // 2^63 has no positive int64_t to negate, so it maps directly to the minimum. Going
            // through an integer also makes "-0" a plain 0.0, whereas "-0.0" goes through
            // ReadDouble and keeps its sign.
            value = static_cast<double>(magnitude == uint64_t{1} << 63 ? std::numeric_limits<int64_t>::min()
                                                                       : -static_cast<int64_t>(magnitude));
        } else {
            value = static_cast<double>(magnitude);
        }
        unsignedValue = magnitude;
        return true;
    }
    // A number within [lo, hi] (and finite), as a float.
    bool Float(float& out, float lo, float hi) {
        double d = 0;
        bool whole = false;
        uint64_t u = 0;
        // Range is tested before narrowing, so the cast to float never sees a value outside the
        // bounds.
        if (!Number(d, whole, u) || !std::isfinite(d) || d < lo || d > hi) return false;
        out = static_cast<float>(d);
        return true;
    }
    // A number without sign, fraction or exponent, at most max.
    bool Whole(uint64_t& out, uint64_t max) {
        double d = 0;
        bool whole = false;
        // The order of the operands matters: `out` is compared only once `whole` has shown that it
        // was set.
        return Number(d, whole, out) && whole && out <= max;
    }
    // Calls item() for each element of an array of at most maxItems; true when all were taken.
    template <class Item> bool Array(size_t maxItems, size_t& count, const Item& item) {
        count = 0;
        if (!Take('[')) return false;
        if (Take(']')) return true;
        do {
            // `count` already includes the current element when item() runs, so callbacks store at
            // count - 1: the first element sees 1 and uses slot 0. Testing the limit first keeps
            // that slot below maxItems.
            if (++count > maxItems || !item()) return false;
        } while (Take(','));
        // A trailing comma is refused earlier: in "[1,]" item() runs again and fails on the
        // bracket.
        return Take(']');
    }

private:
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    void SkipSpace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }
    const char* p_;
    const char* end_;
};

// A list of N-float tuples of minN..N numbers each within +-bound, missing ones from `fill`.
template <int N>
bool Tuples(PlainText& t, std::vector<glm::vec<N, float>>& out, int minN, float bound, glm::vec<N, float> fill,
            int* components = nullptr) {
    out.clear();
    int seen = minN;
    size_t count = 0;
    const bool ok = t.Array(limits::kMaxMeshVertices, count, [&] {
        glm::vec<N, float> v = fill;
        size_t n = 0;
        // The inner limit of N keeps n - 1 within the vector; a further number ends the read
        // before anything is stored.
        if (!t.Array(N, n, [&] { return t.Float(v[static_cast<int>(n - 1)], -bound, bound); })) return false;
        if (static_cast<int>(n) < minN) return false;
        seen = std::max(seen, static_cast<int>(n));
        out.push_back(v);
        return true;
    });
    // An empty list has 0 components; otherwise this is the widest tuple found.
    if (components) *components = count == 0 ? 0 : seen;
    return ok;
}

// Appends without clearing, as do BoneWeights and BindPoses, so `out` must start empty and the
// member must come only once.
bool Submeshes(PlainText& t, std::vector<SubMesh>& out) {
    size_t total = 0, count = 0;
    return t.Array(limits::kMaxSubmeshes, count, [&] {
        SubMesh sm;
        size_t n = 0;
        const bool ok = t.Array(limits::kMaxMeshIndices, n, [&] {
            uint64_t i = 0;
            if (!t.Whole(i, UINT32_MAX)) return false;
            sm.indices.push_back(static_cast<uint32_t>(i));
            return true;
        });
        // The inner Array limits each submesh alone; this sum holds all of them together to the
        // same limit.
        total += sm.indices.size();
        if (!ok || total > limits::kMaxMeshIndices) return false;
        out.push_back(std::move(sm));
        return true;
    });
}

bool BoneWeights(PlainText& t, std::vector<BoneWeight>& out) {
    size_t count = 0;
    return t.Array(limits::kMaxMeshVertices, count, [&] {
        BoneWeight bw;
        bw.weight = {0, 0, 0, 0};
        // The flags allow either order of the two members but refuse a repeated one, which falls
        // through to the last branch. Both must be set at the closing brace.
        bool index = false, weight = false;
        if (!t.Take('{')) return false;
        std::string key;
        do {
            if (!t.Key(key)) return false;
            size_t n = 0;
            if (key == "index" && !index) {
                index = true;
                if (!t.Array(4, n, [&] {
                        uint64_t i = 0;
                        if (!t.Whole(i, UINT16_MAX)) return false;
                        bw.index[n - 1] = static_cast<uint16_t>(i);
                        return true;
                    }))
                    return false;
            } else if (key == "weight" && !weight) {
                weight = true;
                if (!t.Array(4, n, [&] { return t.Float(bw.weight[n - 1], 0.0f, 1.0f); })) return false;
            } else {
                return false;
            }
        } while (t.Take(','));
        if (!t.Take('}') || !index || !weight) return false;
        out.push_back(bw);
        return true;
    });
}

bool BindPoses(PlainText& t, std::vector<Mat4>& out) {
    size_t count = 0;
    return t.Array(limits::kMaxBones, count, [&] {
        Mat4 m(1.0f);
        size_t n = 0;
        if (!t.Array(16, n, [&] {
                const int k = static_cast<int>(n - 1);
                // Sixteen numbers, column by column: the 14th has k = 13 and goes to m[3][1].
                return t.Float(m[k / 4][k % 4], -limits::kMaxMeshCoordinate, limits::kMaxMeshCoordinate);
            }))
            return false;
        // Array has already refused more than 16, so this catches the shorter lists.
        if (n != 16) return false;
        out.push_back(m);
        return true;
    });
}

} // namespace

bool ReadPlainMeshText(const std::string& text, Mesh& mesh, std::vector<Vec4>& colors) {
    if (text.size() > limits::kMaxJsonFileBytes) return false;
    constexpr float kAnyFloat = std::numeric_limits<float>::max();
    PlainText t(text);
    if (!t.Take('{')) return false;
    // An empty object is accepted and leaves the mesh as it was.
    if (!t.Take('}')) {
        std::vector<std::string> seen;
        std::string key;
        do {
            // A linear search is enough, because an unknown key ends the read and the list
            // therefore stays short.
            if (!t.Key(key) || std::find(seen.begin(), seen.end(), key) != seen.end()) return false;
            seen.push_back(key);
            // Stays false when no branch matches, so an unknown member is refused before its value
            // is looked at.
            bool ok = false;
            if (key == "positions") ok = Tuples<3>(t, mesh.positions, 3, limits::kMaxMeshCoordinate, Vec3(0.0f));
            else if (key == "normals") ok = Tuples<3>(t, mesh.normals, 3, kAnyFloat, Vec3(0.0f));
            else if (key == "tangents") ok = Tuples<4>(t, mesh.tangents, 4, kAnyFloat, Vec4(0.0f));
            else if (key == "colors") ok = Tuples<4>(t, colors, 3, kAnyFloat, Vec4(0, 0, 0, 1));
            else if (key.size() == 3 && key.compare(0, 2, "uv") == 0 && key[2] >= '0' && key[2] <= '3') {
                // The digit picks the set: "uv2" gives '2' - '0' = 2.
                const int c = key[2] - '0';
                ok = Tuples<4>(t, mesh.uv[c], 2, kAnyFloat, Vec4(0.0f), &mesh.uvComponents[c]);
            } else if (key == "submeshes") ok = Submeshes(t, mesh.submeshes);
            else if (key == "boneWeights") ok = BoneWeights(t, mesh.boneWeights);
            else if (key == "bindPoses") ok = BindPoses(t, mesh.bindPoses);
            if (!ok) return false;
        } while (t.Take(','));
        if (!t.Take('}')) return false;
    }
    // Only white space may follow the closing brace.
    return t.AtEnd();
}

} // namespace engine

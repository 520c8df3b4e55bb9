/*
 * Cuts a triangle mesh along a plane into two new meshes and closes the cut with caps, in the
 * current pose when bone matrices are given. Slice checks the input and runs one Cutter, which
 * sorts the vertices by side, clips the triangles into the two pieces and then builds the caps.
 * Clipping leaves welded cut points and directed segments between them; the cap step chains these
 * into outlines, so it must follow the last triangle. Geometry is judged in posed space but stored
 * in bind space, so the pieces work with the source's bones.
 */
#include "engine/slicing/MeshSlicer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <tuple>
#include <unordered_map>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/io/AssetCatalogue.h"
#include "slicing/CapTriangulator.h"

namespace engine {

// The matrix's 3x3 part must be invertible. The normal is not brought back to unit length, which
// keeps Side unchanged for a mapped point: with a scale of 2 along y, normal (0, 1, 0) becomes (0,
// 0.5, 0), and a point 3 above the plane, now 6 above, still gives 3.
SlicePlane SlicePlane::Transformed(const Mat4& m) const {
    SlicePlane p;
    p.point = Vec3(m * Vec4(point, 1.0f));
    // Normals move with the inverse transpose.
    p.normal = glm::transpose(glm::inverse(glm::mat3(m))) * normal;
    return p;
}

namespace {

// Indices into the two-element arrays for the pieces, not to be mixed up with the signs in side_,
// where -1 is the negative side and 0 means on the plane.
constexpr int kNeg = 0, kPos = 1;

// Bone influences blended from two vertices: the four strongest, renormalised.
BoneWeight BlendWeights(const BoneWeight& a, const BoneWeight& b, float t) {
    // Room for four influences from either vertex. A bone used by both is merged before the
    // strongest are picked: bone 3 at 1 blended with bones 3 and 5 at 0.5 each, with t = 0.5,
    // gives 0.75 and 0.25.
    std::array<std::pair<uint16_t, float>, 8> all{};
    int n = 0;
    auto add = [&](uint16_t index, float w) {
        if (w <= 0) return;
        for (int i = 0; i < n; ++i)
            if (all[i].first == index) {
                all[i].second += w;
                return;
            }
        all[n++] = {index, w};
    };
    for (int k = 0; k < 4; ++k) add(a.index[k], a.weight[k] * (1.0f - t));
    for (int k = 0; k < 4; ++k) add(b.index[k], b.weight[k] * t);
    // Insertion sort, strongest first (at most eight entries).
    for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && all[j].second > all[j - 1].second; --j) std::swap(all[j], all[j - 1]);
    BoneWeight out;
    out.weight = {0, 0, 0, 0};
    float sum = 0;
    for (int k = 0; k < std::min(n, 4); ++k) {
        out.index[k] = all[k].first;
        out.weight[k] = all[k].second;
        sum += all[k].second;
    }
    // Dropped influences leave a sum below one, hence the division. With no influence at all the
    // first slot gets the whole weight, so the result still sums to one.
    if (sum > 0)
        for (float& w : out.weight) w /= sum;
    else out.weight = {1, 0, 0, 0};
    return out;
}

// Weighted mean of the bone matrices. Indices past the end of bones are skipped and the rest is
// rescaled by the weight actually used; if nothing is left, the identity comes back.
Mat4 BlendMatrix(const BoneWeight& bw, const std::vector<Mat4>& bones) {
    Mat4 m(0.0f);
    float sum = 0;
    for (int k = 0; k < 4; ++k)
        if (bw.weight[k] > 0 && bw.index[k] < bones.size()) {
            m += bones[bw.index[k]] * bw.weight[k];
            sum += bw.weight[k];
        }
    return sum > 0 ? m * (1.0f / sum) : Mat4(1.0f);
}

// A welded point of the cut. The cap is laid out from posed, but its vertices are stored with
// position, because the pieces keep the source's bind poses. For a static mesh the two are equal.
struct CutPoint {
    Vec3 posed;    // where the plane meets the mesh as it is seen
    Vec3 position; // the same point in the mesh's own (bind) space
    BoneWeight weight;
};

// A corner of a clipped triangle: its index in each piece, and its cut point when on the plane.
struct Corner {
    // An entry counts only for a side the corner belongs to: a vertex strictly on one side leaves
    // the other entry at 0, which must not be read as an index. Corners on the plane have both.
    std::array<uint32_t, 2> index{0, 0};
    int32_t cut = -1;
};

// A posed position rounded to whole multiples of cell_. Equality compares the exact coordinates,
// so different keys with the same hash stay apart.
struct WeldKey {
    int64_t x, y, z;
    bool operator==(const WeldKey&) const = default;
};
struct WeldHash {
    size_t operator()(const WeldKey& k) const {
        return static_cast<size_t>(k.x * 73856093LL ^ k.y * 19349663LL ^ k.z * 83492791LL);
    }
};

// Does a single cut. It keeps references to the mesh and the options, so both must outlive it. Run
// may be called once per object, because the weld maps, cut points and segments are not emptied
// between runs.
class Cutter {
public:
    Cutter(const Mesh& src, const MeshSlicer::Options& options) : src_(src), options_(options) {}

    MeshSliceResult Run(const SlicePlane& plane);

private:
    bool Prepare(const SlicePlane& plane, MeshSliceResult& result);
    uint32_t Copy(int side, uint32_t v);
    uint32_t Lerp(int side, uint32_t a, uint32_t b, float t);
    Corner Vertex(uint32_t v);
    Corner Cross(uint32_t a, uint32_t b);
    int32_t Weld(const CutPoint& p);
    void Triangle(uint32_t submesh, const std::array<uint32_t, 3>& tri);
    void Emit(int side, uint32_t submesh, const std::vector<Corner>& poly);
    void BuildCaps(MeshSliceResult& result);

    const Mesh& src_;
    const MeshSlicer::Options& options_;
    Vec3 normal_{0, 1, 0};
    std::vector<Vec3> posedStore_;
    // Points at posedStore_ for a skinned cut and at the source positions otherwise, so later
    // steps read one array in either case.
    const std::vector<Vec3>* posed_ = nullptr;
    std::vector<float> distance_;
    // 1, 0 or -1 per source vertex, decided once in Prepare. Clipping compares these signs rather
    // than distances, so triangles that share a vertex agree on where it lies.
    std::vector<int8_t> side_;
    float cell_ = 1e-6f;
    bool skinned_ = false;

    std::array<std::shared_ptr<Mesh>, 2> out_;
    // Source vertex to piece vertex, -1 while not yet copied.
    std::array<std::vector<int32_t>, 2> remap_;
    // Keyed by the two end vertices in the order Cross settles on, so neighbouring triangles share
    // the new vertices on their common edge.
    std::unordered_map<uint64_t, Corner> crossings_;
    std::unordered_map<uint32_t, int32_t> vertexCuts_;
    std::unordered_map<WeldKey, int32_t, WeldHash> weld_;
    std::vector<CutPoint> cuts_;
    std::vector<std::array<int32_t, 2>> segments_; // directed as the positive piece's surface runs
};

// Poses the vertices, measures them against the plane and sorts them by side. Returns true when
// the triangles reach both sides; otherwise there is nothing to cut and wholeSide tells where the
// mesh lies.
bool Cutter::Prepare(const SlicePlane& plane, MeshSliceResult& result) {
    const size_t n = src_.positions.size();
    skinned_ = src_.IsSkinned() && options_.boneMatrices && !options_.boneMatrices->empty();
    if (skinned_ && !BW_VERIFY(options_.boneMatrices->size() >= src_.bindPoses.size(), "MeshSlicer: " + options_.name,
                               std::to_string(options_.boneMatrices->size()) + " bone matrices for " +
                                   std::to_string(src_.bindPoses.size()) +
                                   " bones; the mesh is cut in its bind pose. Pass a matrix for every bone"))
        skinned_ = false;
    // Linear blend skinning, divided by the weight sum so that the weights need not add up to one.
    // A vertex without weights keeps its bind position. The plane must be given in the space these
    // matrices lead to.
    if (skinned_) {
        posedStore_.resize(n);
        const auto& bones = *options_.boneMatrices;
        for (size_t i = 0; i < n; ++i) {
            const BoneWeight& bw = src_.boneWeights[i];
            const Vec4 p(src_.positions[i], 1.0f);
            Vec3 acc(0);
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                if (bw.weight[k] > 0) {
                    acc += bw.weight[k] * Vec3(bones[bw.index[k]] * p);
                    sum += bw.weight[k];
                }
            posedStore_[i] = sum > 0 ? acc / sum : src_.positions[i];
        }
        posed_ = &posedStore_;
    } else {
        posed_ = &src_.positions;
    }
    // With unit length, the dot products below are distances in mesh units and can be compared
    // with eps.
    normal_ = glm::normalize(plane.normal);
    Vec3 mn(std::numeric_limits<float>::max()), mx(-std::numeric_limits<float>::max());
    for (const Vec3& p : *posed_) {
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
    // Tolerances follow the box diagonal: with a diagonal of 2, points within 0.000002 of the
    // plane count as lying on it. The lower limit keeps cell_ above zero, since Weld divides by
    // it.
    const float size = std::max(glm::length(mx - mn), 1e-6f);
    cell_ = size * 1e-6f;
    const float eps = size * 1e-6f;
    distance_.resize(n);
    side_.resize(n);
    bool anyPos = false, anyNeg = false;
    for (size_t i = 0; i < n; ++i) {
        const float d = glm::dot(normal_, (*posed_)[i] - plane.point);
        distance_[i] = d;
        side_[i] = d > eps ? 1 : (d < -eps ? -1 : 0);
    }
    // Vertices that no triangle uses must not count, or a stray one could make the mesh seem to
    // reach both sides.
    for (const auto& sm : src_.submeshes)
        for (uint32_t v : sm.indices) {
            anyPos |= side_[v] > 0;
            anyNeg |= side_[v] < 0;
        }
    // Both flags set, or neither (all triangles in the plane), gives 0. A mesh that touches the
    // plane with the rest above it gives 1 and is not cut.
    result.wholeSide = anyPos == anyNeg ? 0 : (anyPos ? 1 : -1);
    return anyPos && anyNeg;
}

// Returns the piece's index for source vertex v, copying it on first use. An attribute array grows
// only when the source has it, which keeps the filled ones as long as positions.
uint32_t Cutter::Copy(int side, uint32_t v) {
    int32_t& slot = remap_[side][v];
    if (slot >= 0) return static_cast<uint32_t>(slot);
    Mesh& m = *out_[side];
    slot = static_cast<int32_t>(m.positions.size());
    m.positions.push_back(src_.positions[v]);
    if (!src_.normals.empty()) m.normals.push_back(src_.normals[v]);
    if (!src_.tangents.empty()) m.tangents.push_back(src_.tangents[v]);
    if (!src_.colors.empty()) m.colors.push_back(src_.colors[v]);
    for (int c = 0; c < 4; ++c)
        if (!src_.uv[c].empty()) m.uv[c].push_back(src_.uv[c][v]);
    if (!src_.boneWeights.empty()) m.boneWeights.push_back(src_.boneWeights[v]);
    return static_cast<uint32_t>(slot);
}

// Appends a vertex at fraction t from a to b without looking for an existing one; Cross does the
// caching. Opposite normals or tangents can cancel to zero length, and then the value at a is
// used. The tangent's w is copied from a, not blended.
uint32_t Cutter::Lerp(int side, uint32_t a, uint32_t b, float t) {
    Mesh& m = *out_[side];
    const auto index = static_cast<uint32_t>(m.positions.size());
    m.positions.push_back(glm::mix(src_.positions[a], src_.positions[b], t));
    if (!src_.normals.empty()) {
        const Vec3 nrm = glm::mix(src_.normals[a], src_.normals[b], t);
        const float len = glm::length(nrm);
        m.normals.push_back(len > 1e-12f ? nrm / len : src_.normals[a]);
    }
    if (!src_.tangents.empty()) {
        Vec3 tan = glm::mix(Vec3(src_.tangents[a]), Vec3(src_.tangents[b]), t);
        const float len = glm::length(tan);
        tan = len > 1e-12f ? tan / len : Vec3(src_.tangents[a]);
        m.tangents.push_back(Vec4(tan, src_.tangents[a].w));
    }
    // The namespace is needed, because a plain Lerp would find the member function here.
    if (!src_.colors.empty()) m.colors.push_back(engine::Lerp(src_.colors[a], src_.colors[b], t));
    for (int c = 0; c < 4; ++c)
        if (!src_.uv[c].empty()) m.uv[c].push_back(glm::mix(src_.uv[c][a], src_.uv[c][b], t));
    if (!src_.boneWeights.empty()) m.boneWeights.push_back(BlendWeights(src_.boneWeights[a], src_.boneWeights[b], t));
    return index;
}

// Gives points that round to the same cell one shared number, so outlines connect across uv seams,
// where several vertices sit in one place. The first point to arrive supplies the position and
// bone weights.
int32_t Cutter::Weld(const CutPoint& p) {
    const WeldKey key{std::llround(p.posed.x / cell_), std::llround(p.posed.y / cell_),
                      std::llround(p.posed.z / cell_)};
    auto [it, added] = weld_.try_emplace(key, static_cast<int32_t>(cuts_.size()));
    if (added) cuts_.push_back(p);
    return it->second;
}

// Puts v into the piece it belongs to, or into both when it lies on the plane. In that case it is
// also a cut point, welded once and remembered in vertexCuts_.
Corner Cutter::Vertex(uint32_t v) {
    Corner c;
    if (side_[v] >= 0) c.index[kPos] = Copy(kPos, v);
    if (side_[v] <= 0) c.index[kNeg] = Copy(kNeg, v);
    if (side_[v] == 0) {
        auto [it, added] = vertexCuts_.try_emplace(v, -1);
        if (added) {
            CutPoint p{(*posed_)[v], src_.positions[v], src_.boneWeights.empty() ? BoneWeight{} : src_.boneWeights[v]};
            it->second = Weld(p);
        }
        c.cut = it->second;
    }
    return c;
}

// Returns the corner where the edge meets the plane, adding a vertex to both pieces the first
// time. The ends must lie strictly on opposite sides, so da - db is not zero: distances 3 and -1
// give t = 3 / 4 = 0.75.
Corner Cutter::Cross(uint32_t a, uint32_t b) {
    // Computed from a fixed order of the two ends, so that the copies of an edge along a seam
    // (same positions, other uvs) meet the plane at exactly the same point.
    const Vec3& pa = (*posed_)[a];
    const Vec3& pb = (*posed_)[b];
    // Two triangles usually run along their shared edge in opposite directions; ordering the ends
    // brings both to the same key. The index is compared last, so ends at the same position still
    // have a fixed order.
    const bool swap = std::tie(pb.x, pb.y, pb.z, b) < std::tie(pa.x, pa.y, pa.z, a);
    if (swap) std::swap(a, b);
    const uint64_t key = (static_cast<uint64_t>(a) << 32) | b;
    auto it = crossings_.find(key);
    if (it != crossings_.end()) return it->second;
    const float da = distance_[a], db = distance_[b];
    const float t = std::clamp(da / (da - db), 0.0f, 1.0f);
    Corner c;
    c.index[kNeg] = Lerp(kNeg, a, b, t);
    c.index[kPos] = Lerp(kPos, a, b, t);
    CutPoint p;
    p.posed = glm::mix((*posed_)[a], (*posed_)[b], t);
    p.position = out_[kPos]->positions[c.index[kPos]];
    p.weight = src_.boneWeights.empty() ? BoneWeight{} : out_[kPos]->boneWeights[c.index[kPos]];
    c.cut = Weld(p);
    crossings_.emplace(key, c);
    return c;
}

// Splits the polygon into a fan around its first corner, keeping the winding. A clipped triangle
// is convex with three or four corners, so this gives one or two triangles.
void Cutter::Emit(int side, uint32_t submesh, const std::vector<Corner>& poly) {
    auto& idx = out_[side]->submeshes[submesh].indices;
    for (size_t k = 1; k + 1 < poly.size(); ++k) {
        idx.push_back(poly[0].index[side]);
        idx.push_back(poly[k].index[side]);
        idx.push_back(poly[k + 1].index[side]);
    }
}

// Clips one triangle. With one vertex above and two below, the positive polygon has three corners
// (the vertex and two crossings) and the negative one has four.
void Cutter::Triangle(uint32_t submesh, const std::array<uint32_t, 3>& tri) {
    const int s0 = side_[tri[0]], s1 = side_[tri[1]], s2 = side_[tri[2]];
    const bool hasPos = s0 > 0 || s1 > 0 || s2 > 0;
    const bool hasNeg = s0 < 0 || s1 < 0 || s2 < 0;
    if (!hasPos && !hasNeg) {
        // Lies in the plane: it bounds the piece below it when it faces along the normal.
        const auto& p = *posed_;
        const Vec3 f = glm::cross(p[tri[1]] - p[tri[0]], p[tri[2]] - p[tri[0]]);
        const int side = glm::dot(f, normal_) > 0 ? kNeg : kPos;
        auto& idx = out_[side]->submeshes[submesh].indices;
        for (uint32_t v : tri) idx.push_back(Copy(side, v));
        return;
    }
    std::vector<Corner> pos, neg;
    pos.reserve(4);
    neg.reserve(4);
    // Walks the edges in winding order, so both polygons keep the triangle's facing. A vertex on
    // the plane goes to both, and an edge that ends there needs no crossing.
    for (int k = 0; k < 3; ++k) {
        const uint32_t a = tri[k], b = tri[(k + 1) % 3];
        const int sa = side_[a], sb = side_[b];
        const Corner ca = Vertex(a);
        if (sa >= 0) pos.push_back(ca);
        if (sa <= 0) neg.push_back(ca);
        if ((sa > 0 && sb < 0) || (sa < 0 && sb > 0)) {
            const Corner x = Cross(a, b);
            pos.push_back(x);
            neg.push_back(x);
        }
    }
    if (hasPos) {
        Emit(kPos, submesh, pos);
        // The stretch of the positive polygon that runs along the plane is an edge of the cut.
        const size_t n = pos.size();
        // Recorded from the positive side alone: an edge in the plane between a triangle above and
        // one below would otherwise be entered twice. Ends welded into one point give no segment.
        for (size_t i = 0; i < n; ++i) {
            const Corner& a = pos[i];
            const Corner& b = pos[(i + 1) % n];
            if (a.cut >= 0 && b.cut >= 0 && a.cut != b.cut) segments_.push_back({a.cut, b.cut});
        }
    }
    if (hasNeg) Emit(kNeg, submesh, neg);
}

// Triangulates the cap once in plane coordinates and appends it to both pieces with opposite
// facing. Without segments, or with caps turned off, the extra submesh stays empty.
void Cutter::BuildCaps(MeshSliceResult& result) {
    const uint32_t capSubmesh = static_cast<uint32_t>(src_.submeshes.size());
    if (segments_.empty() || !options_.makeCaps) return;

    // Chain the directed cut edges into closed outlines.
    std::vector<std::vector<uint32_t>> outgoing(cuts_.size());
    for (uint32_t s = 0; s < segments_.size(); ++s) outgoing[static_cast<size_t>(segments_[s][0])].push_back(s);
    std::vector<uint8_t> used(segments_.size(), 0);
    std::vector<std::vector<int32_t>> loops;
    for (uint32_t s = 0; s < segments_.size(); ++s) {
        if (used[s]) continue;
        used[s] = 1;
        std::vector<int32_t> loop{segments_[s][0]};
        int32_t cur = segments_[s][1];
        // Follows the segments from end to start until back at the first point: 0-1, 1-2, 2-0
        // gives the loop 0, 1, 2. Where several leave a point, the first unused one is taken.
        while (cur != loop[0]) {
            int32_t next = -1;
            for (uint32_t o : outgoing[static_cast<size_t>(cur)])
                if (!used[o]) {
                    next = static_cast<int32_t>(o);
                    break;
                }
            loop.push_back(cur);
            if (next < 0) break; // an open outline (the mesh was not closed): closed by a straight edge
            used[static_cast<size_t>(next)] = 1;
            cur = segments_[static_cast<size_t>(next)][1];
        }
        if (loop.size() >= 3) loops.push_back(std::move(loop));
    }
    if (loops.empty()) return;

    // Work in the plane: u, v with u x v = the normal.
    const Vec3 helper = std::abs(normal_.y) < 0.99f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    const Vec3 u = glm::normalize(glm::cross(normal_, helper));
    const Vec3 v = glm::cross(normal_, u);
    std::vector<Vec2> points;
    std::vector<int32_t> pointCut;
    std::vector<std::array<uint32_t, 2>> ranges;
    for (const auto& loop : loops) {
        const auto first = static_cast<uint32_t>(points.size());
        for (int32_t c : loop) {
            const Vec3& p = cuts_[static_cast<size_t>(c)].posed;
            points.emplace_back(glm::dot(p, u), glm::dot(p, v));
            pointCut.push_back(c);
        }
        ranges.push_back({first, static_cast<uint32_t>(points.size())});
    }
    result.capLoops = static_cast<int>(loops.size());
    // An outline inside an odd number of others is a hole: in a cut pipe the inner ring has depth
    // 1, and a rod within it has depth 2, solid again. The first point stands for the whole
    // outline.
    for (size_t i = 0; i < ranges.size(); ++i) {
        int depth = 0;
        for (size_t j = 0; j < ranges.size(); ++j)
            if (i != j &&
                slicing::InsideOutline(points[ranges[i][0]], points.data() + ranges[j][0], ranges[j][1] - ranges[j][0]))
                ++depth;
        result.capHoles += depth % 2;
    }

    // Points in the middle of a straight stretch of an outline (where a side face's diagonal
    // meets the plane) would make the triangulator emit zero-area triangles. They are left out of
    // the triangulation and put back afterwards by splitting the cap triangle along their stretch,
    // so that the cap shares every edge with the surface (no T-junctions).
    std::vector<Vec2> kept;
    std::vector<uint32_t> keptIndex; // kept point -> index in points
    std::vector<std::array<uint32_t, 2>> keptRanges;
    struct Stretch {
        uint32_t from, to;             // kept outline points (indices in points)
        std::vector<uint32_t> between; // the points on the way, in order
    };
    std::vector<Stretch> stretches;
    for (const auto& range : ranges) {
        const uint32_t count = range[1] - range[0];
        std::vector<uint8_t> straight(count, 0);
        for (uint32_t i = 0; i < count; ++i) {
            const Vec2 prev = points[range[0] + (i + count - 1) % count];
            const Vec2 here = points[range[0] + i];
            const Vec2 next = points[range[0] + (i + 1) % count];
            const Vec2 d1 = here - prev, d2 = next - here;
            const float cross = d1.x * d2.y - d1.y * d2.x;
            // The cross product divided by both lengths is the sine of the turn, so the test does
            // not depend on scale. The dot product must be positive, so a path that doubles back,
            // or a step of zero length, counts as a corner.
            straight[i] = std::abs(cross) <= 1e-6f * glm::length(d1) * glm::length(d2) && glm::dot(d1, d2) > 0;
        }
        uint32_t firstKept = count;
        for (uint32_t i = 0; i < count; ++i)
            if (!straight[i]) {
                firstKept = i;
                break;
            }
        const auto begin = static_cast<uint32_t>(kept.size());
        if (firstKept == count) continue;
        // Walk once round from the first kept point.
        uint32_t last = range[0] + firstKept;
        std::vector<uint32_t> between;
        // A kept point is stored when the next one is reached, so k runs up to count to come back
        // to the first. For a square 0, 2, 3, 4 with point 1 halfway along its first side, kept
        // gets 0, 2, 3, 4 and one stretch from 0 to 2 holds 1.
        for (uint32_t k = 1; k <= count; ++k) {
            const uint32_t i = (firstKept + k) % count;
            const uint32_t index = range[0] + i;
            if (straight[i]) {
                between.push_back(index);
                continue;
            }
            kept.push_back(points[last]);
            keptIndex.push_back(last);
            if (!between.empty()) stretches.push_back({last, index, std::move(between)});
            // A moved-from vector has unspecified content, so it is cleared before reuse.
            between.clear();
            last = index;
        }
        // Fewer than three corners enclose nothing, so the outline is taken out again. Stretches
        // already noted for it match no triangle later, since a point number belongs to one
        // outline.
        if (kept.size() - begin >= 3) keptRanges.push_back({begin, static_cast<uint32_t>(kept.size())});
        else {
            kept.resize(begin);
            keptIndex.resize(begin);
        }
    }

    slicing::CapTriangulation tri = slicing::TriangulateCap(kept, keptRanges);
    if (!tri.ok)
        ContentWarning("MeshSlicer: " + options_.name,
                       "the cut outline could not be triangulated fully; its cap may have gaps");
    // Back to indices into points (extras follow the points).
    const auto keptCount = static_cast<uint32_t>(kept.size());
    const auto pointCount = static_cast<uint32_t>(points.size());
    // With 5 points of which 4 were kept, index 2 becomes keptIndex[2], and 4, the first extra,
    // becomes 5.
    for (uint32_t& i : tri.indices) i = i < keptCount ? keptIndex[i] : pointCount + (i - keptCount);
    for (auto& e : tri.extras)
        for (uint32_t& f : e.from) f = keptIndex[std::min(f, keptCount - 1)];
    if (!stretches.empty()) {
        std::vector<std::array<uint32_t, 3>> tris(tri.indices.size() / 3);
        for (size_t t = 0; t < tris.size(); ++t)
            tris[t] = {tri.indices[3 * t], tri.indices[3 * t + 1], tri.indices[3 * t + 2]};
        for (const auto& st : stretches) {
            // The one triangle on this stretch (a triangle may hold several stretches: after a
            // split, the fan's outer triangles keep its other edges).
            for (size_t t = 0; t < tris.size(); ++t) {
                const auto tr = tris[t];
                int k = 0;
                while (k < 3 && !((tr[k] == st.from && tr[(k + 1) % 3] == st.to) ||
                                  (tr[k] == st.to && tr[(k + 1) % 3] == st.from)))
                    ++k;
                if (k == 3) continue;
                const uint32_t other = tr[(k + 2) % 3];
                // The chain runs in the triangle's own direction, so the fan keeps its winding.
                // Triangle 0, 2, 3 with point 1 between 0 and 2 becomes 0, 1, 3 and 1, 2, 3.
                std::vector<uint32_t> chain{tr[k]};
                if (tr[k] == st.from) chain.insert(chain.end(), st.between.begin(), st.between.end());
                else chain.insert(chain.end(), st.between.rbegin(), st.between.rend());
                chain.push_back(tr[(k + 1) % 3]);
                tris[t] = {chain[0], chain[1], other};
                for (size_t c = 1; c + 1 < chain.size(); ++c) tris.push_back({chain[c], chain[c + 1], other});
                break;
            }
        }
        tri.indices.clear();
        for (const auto& tr : tris) tri.indices.insert(tri.indices.end(), tr.begin(), tr.end());
    }

    // The cap's points: the outline points, then the crossings the triangulator added.
    struct CapPoint {
        Vec2 flat;
        Vec3 position;
        BoneWeight weight;
    };
    std::vector<CapPoint> cap;
    cap.reserve(points.size() + tri.extras.size());
    for (size_t i = 0; i < points.size(); ++i) {
        const CutPoint& c = cuts_[static_cast<size_t>(pointCut[i])];
        cap.push_back({points[i], c.position, c.weight});
    }
    // The position is the weighted mean of the source points in bind space, while the bone weights
    // come whole from the strongest source.
    for (const auto& e : tri.extras) {
        CapPoint p{e.position, Vec3(0), {}};
        float sum = 0;
        int best = 0;
        for (int k = 0; k < 4; ++k) {
            if (e.weight[k] <= 0) continue;
            p.position += cuts_[static_cast<size_t>(pointCut[e.from[k]])].position * e.weight[k];
            sum += e.weight[k];
            if (e.weight[k] > e.weight[best]) best = k;
        }
        if (sum > 0) p.position /= sum;
        p.weight = cuts_[static_cast<size_t>(pointCut[e.from[best]])].weight;
        cap.push_back(p);
    }
    Vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const auto& p : cap) {
        lo = glm::min(lo, p.flat);
        hi = glm::max(hi, p.flat);
    }
    // A scale of zero or less falls back to 1. Coordinates start at the low corner of the whole
    // cap: one 2 units wide with scale 0.5 runs from 0 to 4.
    const float uvScale = options_.capUvScale > 0 ? options_.capUvScale : 1.0f;

    for (int side : {kNeg, kPos}) {
        Mesh& m = *out_[side];
        // The negative piece's cap faces along the normal, the positive piece's against it.
        const float facing = side == kNeg ? 1.0f : -1.0f;
        // Cap vertices are added anew even where a surface vertex has the same position, because
        // they carry the cap's own normal and uvs. base moves the cap's indices past the vertices
        // already in the piece.
        const auto base = static_cast<uint32_t>(m.positions.size());
        for (const auto& p : cap) {
            Vec3 nrm = normal_ * facing;
            // Normals transform by the inverse transpose of the blended matrix, so multiplying by
            // its transpose beforehand cancels that out.
            if (skinned_) // the normal in bind space that the pose turns into the plane's normal
                nrm = glm::normalize(glm::transpose(glm::mat3(BlendMatrix(p.weight, *options_.boneMatrices))) * nrm);
            m.positions.push_back(p.position);
            if (!src_.normals.empty()) m.normals.push_back(nrm);
            if (!src_.tangents.empty()) m.tangents.push_back(Vec4(u, facing));
            if (!src_.colors.empty()) m.colors.push_back(Color::White());
            for (int c = 0; c < 4; ++c)
                if (!src_.uv[c].empty()) m.uv[c].push_back(c == 0 ? Vec4((p.flat - lo) / uvScale, 0, 0) : Vec4(0));
            if (!src_.boneWeights.empty()) m.boneWeights.push_back(p.weight);
        }
        auto& idx = m.submeshes[capSubmesh].indices;
        for (size_t t = 0; t + 2 < tri.indices.size(); t += 3) {
            uint32_t a = tri.indices[t], b = tri.indices[t + 1], c = tri.indices[t + 2];
            const Vec2 ab = cap[b].flat - cap[a].flat, ac = cap[c].flat - cap[a].flat;
            // Twice the signed area in u and v; positive means facing along the normal. The
            // winding is settled here, whatever order the triangulator used: (0,0), (1,0), (0,1)
            // gives 1, so the negative piece keeps it and the positive one swaps b and c.
            const float area = ab.x * ac.y - ab.y * ac.x;
            if (area == 0) continue;
            if ((area > 0) != (side == kNeg)) std::swap(b, c);
            idx.push_back(base + a);
            idx.push_back(base + b);
            idx.push_back(base + c);
        }
    }
}

MeshSliceResult Cutter::Run(const SlicePlane& plane) {
    MeshSliceResult result;
    if (!Prepare(plane, result)) return result;
    result.wholeSide = 0;
    const size_t n = src_.positions.size();
    for (int side : {kNeg, kPos}) {
        out_[side] = std::make_shared<Mesh>();
        remap_[side].assign(n, -1);
        out_[side]->positions.reserve(n / 2 + 16);
        // One submesh more than the source, for the cap. It exists even when no cap is made, so
        // the source's submesh numbers and the cap's stay fixed.
        out_[side]->submeshes.resize(src_.submeshes.size() + 1);
        out_[side]->uvComponents = src_.uvComponents;
        out_[side]->bindPoses = src_.bindPoses;
    }
    for (uint32_t m = 0; m < src_.submeshes.size(); ++m) {
        const auto& idx = src_.submeshes[m].indices;
        for (int side : {kNeg, kPos}) out_[side]->submeshes[m].indices.reserve(idx.size() / 2 + 16);
        for (size_t t = 0; t + 2 < idx.size(); t += 3) Triangle(m, {idx[t], idx[t + 1], idx[t + 2]});
    }
    BuildCaps(result);
    // A mesh named "Arm" gives "Arm_neg" and "Arm_pos"; one without a name gives "Mesh_neg" and
    // "Mesh_pos".
    const std::string base = src_.Name().empty() ? std::string("Mesh") : src_.Name();
    AssetCatalogue::Stamp(*out_[kNeg], base + "_neg", src_.SourceFile());
    AssetCatalogue::Stamp(*out_[kPos], base + "_pos", src_.SourceFile());
    for (auto& m : out_) m->RecalculateBounds();
    result.sliced = true;
    result.negative = out_[kNeg];
    result.positive = out_[kPos];
    return result;
}

} // namespace

// The plane must be in mesh space, or in the space the bone matrices lead to when they are given.
// Input that fails a check gives an empty result.
MeshSliceResult MeshSlicer::Slice(const Mesh& mesh, const SlicePlane& plane, const Options& options) {
    const std::string who = options.name.empty() ? (mesh.Name().empty() ? "(unnamed)" : mesh.Name()) : options.name;
    const auto subject = [&] { return "MeshSlicer: mesh '" + who + "'"; };
    // Adding the three coordinates tests them together, since a NaN or an infinity in one of them
    // makes the sum non-finite.
    BW_CHECK_OR(glm::length(plane.normal) > 1e-12f && std::isfinite(glm::length(plane.normal)) &&
                    std::isfinite(plane.point.x + plane.point.y + plane.point.z),
                {}, subject(),
                "the cutting plane has no direction (zero normal); nothing is cut. Give a plane a normal");
    size_t triangles = 0;
    for (const auto& sm : mesh.submeshes) triangles += sm.indices.size() / 3;
    BW_CHECK_OR(!mesh.positions.empty() && triangles > 0, {}, subject(),
                "the mesh has no triangles; nothing is cut. Cut a mesh that has some");
    // Must come before the cut, because the Cutter uses the mesh's indices to address its arrays
    // without checking them.
    const Status meshCheck = mesh.Check();
    BW_CHECK_OR(meshCheck.Ok(), {}, "MeshSlicer", meshCheck.ErrorMessage() + "; nothing is cut. Cut a whole mesh");
    // A local copy that carries the name for messages. It has to be declared before the cutter,
    // which refers to it until Run returns.
    Options named = options;
    named.name = "mesh '" + who + "'";
    Cutter cutter(mesh, named);
    return cutter.Run(plane);
}

} // namespace engine

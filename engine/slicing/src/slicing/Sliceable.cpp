/*
 * Cuts an object's meshes with a world-space plane and builds one new scene object for each side.
 * Slice only queues the request; SliceSystem later calls Perform, which collects and cuts the
 * meshes, then copies, re-meshes, strips and attaches a tree per side. Rendering, physics and
 * animation are reached through the rig, so this code handles only parts, components and bounds. A
 * successful cut is final through wasSliced_.
 */
#include "engine/slicing/Sliceable.h"

#include <unordered_map>

#include "engine/core/Check.h"
#include "engine/core/Engine.h"
#include "engine/io/FieldVisitor.h"
#include "engine/io/ValidationContext.h"
#include "engine/slicing/MeshSlicer.h"
#include "engine/slicing/SliceRig.h"
#include "engine/slicing/SliceSystem.h"

namespace engine {
namespace {

// Pairs each component of the original tree with its copy (CopyTree keeps the order of children
// and components).
void PairComponents(const SceneObject& original, const SceneObject& copy,
                    std::unordered_map<const Component*, Component*>& pairs) {
    const auto& a = original.Components();
    const auto& b = copy.Components();
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) pairs[a[i].get()] = b[i].get();
    for (size_t i = 0; i < original.ChildCount() && i < copy.ChildCount(); ++i)
        PairComponents(*original.Child(i), *copy.Child(i), pairs);
}

// Drops from a detached copy every component the rig does not keep. The copy never entered the
// world, so no hook of the dropped components runs.
void Strip(Engine& engine, SceneObject& object, SliceRig& rig) {
    std::vector<Component*> drop;
    for (const auto& c : object.Components())
        if (!rig.KeepOnPiece(*c)) drop.push_back(c.get());
    // Destroyed only after the walk, so that the list being iterated is not disturbed.
    for (Component* c : drop) engine.DestroyNow(*c);
    for (SceneObject* child : object.Children()) Strip(engine, *child, rig);
}

// Gives vertex i as its bones pose it, so that bounds fit the drawn shape and not the bind pose.
// Dividing by the weights actually used makes up for skipped bones: with 0.5 and 0.25 usable, the
// sum is divided by 0.75. Non-empty boneWeights must have an entry for every vertex.
Vec3 Posed(const Mesh& m, uint32_t i, const std::vector<Mat4>& bones) {
    if (bones.empty() || m.boneWeights.empty()) return m.positions[i];
    const BoneWeight& w = m.boneWeights[i];
    Vec3 p(0);
    float sum = 0;
    for (int k = 0; k < 4; ++k)
        if (w.weight[k] > 0 && w.index[k] < bones.size()) {
            p += w.weight[k] * Vec3(bones[w.index[k]] * Vec4(m.positions[i], 1));
            sum += w.weight[k];
        }
    return sum > 0 ? p / sum : m.positions[i];
}

} // namespace

SliceRig& Sliceable::Rig() {
    if (!rig_) rig_ = MakeEngineSliceRig();
    return *rig_;
}

void Sliceable::Fields(FieldVisitor& f) {
    f("capMaterial", capMaterial);
    f("pieceMass", pieceMass);
    f("capUvScale", capUvScale);
}

void Sliceable::Validate(ValidationContext& context) {
    // The negated test also reports NaN, which "pieceMass <= 0" would let through.
    if (!(pieceMass > 0)) context.Error("pieceMass", "must be > 0");
    if (!(capUvScale > 0)) context.Error("capUvScale", "must be > 0");
}

// The callback runs from SliceSystem's Late run, not from here, and is dropped if this component
// is destroyed first.
void Sliceable::Slice(const SlicePlane& plane, Callback callback) {
    Engine::Current().System<SliceSystem>().Request(*this, plane, std::move(callback));
}

SliceResult Sliceable::Perform(const SlicePlane& worldPlane) {
    SceneObject& original = Owner();
    BW_CHECK_OR(glm::length(worldPlane.normal) > 1e-12f, {}, *this,
                "the cutting plane has no direction (zero normal); nothing is cut. Give the plane a normal");
    // Two requests for one object can wait in the same queue; the second ends here with an empty
    // result.
    BW_CHECK_OR(!wasSliced_, {}, *this, "the object was sliced already; slice its pieces instead");
    SliceRig& rig = Rig();
    std::vector<SliceMeshPart> parts;
    rig.CollectMeshes(original, parts);
    BW_CHECK_OR(!parts.empty(), {}, *this, "the object draws no mesh; nothing is cut. Slice an object that draws one");

    struct Cut {
        // Points into parts, which must not grow or be reordered once cuts are made.
        const SliceMeshPart* part;
        MeshSliceResult result;
    };
    std::vector<Cut> cuts;
    bool anyCut = false;
    for (const auto& part : parts) {
        if (!part.mesh) continue;
        MeshSlicer::Options options;
        options.name = part.renderer ? part.renderer->Owner().Path() : original.Path();
        options.boneMatrices = part.boneMatrices.empty() ? nullptr : &part.boneMatrices;
        options.capUvScale = capUvScale;
        // Each part has its own space, so the plane is converted per part.
        const SlicePlane local = worldPlane.Transformed(glm::inverse(part.meshToWorld));
        Cut c{&part, MeshSlicer::Slice(*part.mesh, local, options)};
        anyCut |= c.result.sliced;
        cuts.push_back(std::move(c));
    }
    // wasSliced_ is still false here, so another plane may be tried later.
    if (!anyCut) return {};

    Engine& engine = Engine::Current();
    SliceResult result;
    result.sliced = true;
    for (int side : {-1, 1}) {
        SceneObject* piece = engine.CopyDetached(original);
        if (!piece) { // CopyTree said why; take back the first piece
            // On the first pass outObjectNeg is empty and nothing is taken back. The original has
            // not been hidden yet, so it stays visible.
            if (SceneObject* made = result.outObjectNeg.Get()) engine.Destroy(*made);
            return {};
        }
        std::unordered_map<const Component*, Component*> pairs;
        // Must come before Strip: pairing goes by position, and dropped components would shift it.
        PairComponents(original, *piece, pairs);
        // The parts' renderers are kept whatever the rig says about other components.
        for (const Cut& c : cuts) {
            auto it = pairs.find(c.part->renderer);
            if (it == pairs.end()) continue;
            // Stays null for an uncut part on the other side: with wholeSide 1, the -1 piece gets
            // no mesh and the rig disables that renderer.
            std::shared_ptr<Mesh> mesh;
            if (c.result.sliced) mesh = side < 0 ? c.result.negative : c.result.positive;
            else if (c.result.wholeSide == side) mesh = c.part->mesh;
            rig.SetPieceMesh(*it->second, mesh, capMaterial);
        }
        Strip(engine, *piece, rig);
        piece->SetName(original.Name() + (side < 0 ? "_neg" : "_pos"));

        // The body fits what the piece draws, in the piece's own space (= the original's).
        const Mat4 worldToRoot = original.WorldToLocal();
        Bounds bounds;
        bool first = true;
        for (const Cut& c : cuts) {
            const Mesh* m = c.result.sliced ? (side < 0 ? c.result.negative.get() : c.result.positive.get())
                                            : (c.result.wholeSide == side ? c.part->mesh.get() : nullptr);
            if (!m) continue;
            const Mat4 toRoot = worldToRoot * c.part->meshToWorld;
            for (const auto& sm : m->submeshes)
                for (uint32_t i : sm.indices) {
                    const Vec3 p = Vec3(toRoot * Vec4(Posed(*m, i, c.part->boneMatrices), 1));
                    // The first point seeds the box, so a default Bounds adds nothing: x = 2 and x
                    // = 5 span 2 to 5.
                    if (first) bounds = {p, Vec3(0)};
                    else bounds.Encapsulate(p);
                    first = false;
                }
        }

        engine.AttachTree(*piece, original.OwnerScene());
        piece->SetPosition(original.Position());
        piece->SetRotation(original.Rotation());
        // The original's parents do not come along, so their scale is folded in: 3 under a parent
        // scaled by 2 becomes 6.
        piece->SetLocalScale(original.LossyScale());
        rig.CopyAnimation(original, *piece);
        rig.AddBody(*piece, bounds, pieceMass);
        (side < 0 ? result.outObjectNeg : result.outObjectPos) = Ref<SceneObject>(piece);
    }
    // Waits until both pieces exist. The original is only hidden, not destroyed, so SliceSystem
    // can still deliver the callback.
    for (const auto& part : parts)
        if (part.renderer) rig.Hide(*part.renderer);
    wasSliced_ = true;
    return result;
}

} // namespace engine

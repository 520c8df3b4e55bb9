/*
 * Turns the enemy design tables into a live skinned model and into the JSON text of an enemy
 * template. BuildEnemyModel creates the bones first, then skins three meshes to them (the whole
 * body and its two halves) and gives the root an animator with one state per animation. Each mesh
 * records a Paint per vertex, so VertexColors can colour the same geometry for any variant without
 * rebuilding it. The row order of kBones is the shared index behind part weights, bind poses and
 * renderer bones. EnemyTemplate needs no model; it links to the assets purely by names such as
 * EnemyRed_Idle.
 */
#include "EnemyModel.h"

#include <memory>
#include <sstream>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/io/AssetCatalogue.h"

using namespace enemy_design;

namespace {

// Climbs the parent indices and puts each name in front, so ArmL gives "Hips/Spine/Chest/ArmL".
// The root object is left out because the animator sits on it and the path starts below it.
std::string BonePath(int bone) {
    std::string path = kBones[static_cast<size_t>(bone)].name;
    for (int p = kBones[static_cast<size_t>(bone)].parent; p >= 0; p = kBones[static_cast<size_t>(p)].parent)
        path = std::string(kBones[static_cast<size_t>(p)].name) + "/" + path;
    return path;
}

// A box of flat faces (four vertices a face, so the low-poly look keeps hard edges), weighted
// fully to one bone, in the space of a mesh whose origin is `origin` in the enemy's space.
void AddBox(engine::Mesh& mesh, std::vector<Paint>& paints, const Part& part, uint16_t boneIndex,
            const engine::Vec3& origin) {
    // Moves the part into the mesh's space: the chest centre at y 1.34 with the upper origin at
    // 1.40 lands at -0.06.
    const engine::Vec3 c = part.centre - origin;
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            engine::Vec3 n(0), u(0), v(0);
            // n is the face normal, and u and v are the next two axes in cyclic order; for axis 1
            // they are z and x. Multiplying by the half size component by component then gives the
            // corners, so the pelvis top starts at (-0.19, 0.09, -0.12) from its centre.
            n[axis] = sign;
            u[(axis + 1) % 3] = 1;
            v[(axis + 2) % 3] = 1;
            const engine::Vec3 h = part.halfSize;
            const engine::Vec3 corners[4] = {c + h * (n - u - v), c + h * (n + u - v), c + h * (n + u + v),
                                             c + h * (n - u + v)};
            // Taken before the four pushes, so the indices point at this face's own vertices and
            // not at an earlier box's.
            const auto base = static_cast<uint32_t>(mesh.positions.size());
            // Positions, normals, bone weights and paints must grow together: entry i of each
            // describes vertex i.
            for (const auto& p : corners) {
                mesh.positions.push_back(p);
                mesh.normals.push_back(n);
                engine::BoneWeight w;
                w.index = {boneIndex, 0, 0, 0};
                w.weight = {1, 0, 0, 0};
                mesh.boneWeights.push_back(w);
                paints.push_back(part.paint);
            }
            // Triangles face outwards (the renderer's winding: cross(b - a, c - a) along the normal).
            const bool forward = glm::dot(glm::cross(corners[1] - corners[0], corners[2] - corners[0]), n) > 0;
            auto& idx = mesh.submeshes[0].indices;
            // The corners run along u and then v, whose cross product points up the positive axis.
            // The face with sign 1 therefore keeps its order, and the one with sign -1 has the
            // last two indices of each triangle swapped.
            if (forward) idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            else idx.insert(idx.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        }
    }
}

// Collects the parts of one half, or all of them when whole is set, in which case half is ignored.
// Paints are appended, so the caller must pass an empty list for them to line up with the
// vertices. The bones must already exist and stand in their rest pose, since the bind poses are
// read from them.
std::shared_ptr<engine::Mesh> BuildMesh(const EnemyModel& model, bool whole, Half half, const engine::Vec3& origin,
                                        std::vector<Paint>& paints) {
    auto mesh = std::make_shared<engine::Mesh>();
    // AddBox writes its indices to submesh 0, so it has to exist before the first part.
    mesh->submeshes.resize(1);
    for (const Part& part : kParts)
        if (whole || part.half == half) AddBox(*mesh, paints, part, static_cast<uint16_t>(part.bone), origin);
    // Inverse bind poses: from the mesh's space (the renderer's) into each bone's rest space.
    const engine::Mat4 meshToEnemy = glm::translate(engine::Mat4(1.0f), origin);
    // The right-hand matrix applies first: mesh to enemy, then enemy to bone. The head's centre is
    // at y 0.24 in the upper mesh, 1.64 in the enemy and 0.12 above the head bone at 1.52.
    for (const auto* bone : model.bones) mesh->bindPoses.push_back(glm::inverse(bone->LocalToWorld()) * meshToEnemy);
    mesh->RecalculateBounds();
    return mesh;
}

// Places the object at the same origin that was subtracted from the vertices, so the mesh appears
// where the tables put it.
engine::SkinnedMeshRenderer* AddRenderer(engine::Engine& engine, EnemyModel& model, const char* name, bool whole,
                                         Half half, const engine::Vec3& origin, std::vector<Paint>& paints) {
    auto& object = engine.CreateObject(name, model.root);
    object.SetLocalPosition(origin);
    auto& renderer = object.AddComponent<engine::SkinnedMeshRenderer>();
    renderer.sharedMesh = engine::AssetRef<engine::Mesh>(BuildMesh(model, whole, half, origin, paints));
    // Must follow the order used for the bind poses, because vertex weights select both by the
    // same index.
    for (auto* bone : model.bones) renderer.bones.emplace_back(bone);
    // Bone 0 is the hips, the only bone without a parent in the table.
    renderer.rootBone = engine::Ref<engine::SceneObject>(model.bones[0]);
    return &renderer;
}

// Each track becomes a curve holding rotations only, with Euler degrees turned into quaternions. A
// bone without a track gets no curve, so the clip has nothing to say about it.
std::shared_ptr<engine::AnimationClip> ClipOf(const Animation& animation) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->length = animation.length;
    clip->loop = animation.loop;
    for (const Track& track : animation.tracks) {
        engine::TransformCurve curve;
        curve.path = BonePath(track.bone);
        for (const Key& key : track.keys) curve.rotation.push_back({key.time, engine::QuatFromEuler(key.euler)});
        clip->curves.push_back(std::move(curve));
    }
    clip->SortKeys();
    return clip;
}

} // namespace

// The returned model holds plain pointers to objects and components created in the engine, so it
// must not be used once those are gone.
EnemyModel BuildEnemyModel(engine::Engine& engine) {
    EnemyModel model;
    model.root = &engine.CreateObject("Enemy");
    for (const Bone& bone : kBones) {
        // Looks the parent up among the bones already made, so a row in kBones must come after its
        // parent's row.
        engine::SceneObject* parent = bone.parent < 0 ? model.root : model.bones[static_cast<size_t>(bone.parent)];
        auto& object = engine.CreateObject(bone.name, parent);
        const engine::Vec3 parentPosition =
            bone.parent < 0 ? engine::Vec3(0) : kBones[static_cast<size_t>(bone.parent)].position;
        // The table gives positions in the enemy's space while the object wants one relative to
        // its parent: the head at 1.52 under the chest at 1.22 gets 0.30. Plain subtraction is
        // enough because the rest pose has no rotations.
        object.SetLocalPosition(bone.position - parentPosition);
        model.bones.push_back(&object);
    }
    // The renderers come after the bone loop because they copy the bone list and read its rest
    // transforms. Each mesh fills its own paint list.
    model.full = AddRenderer(engine, model, "Full", true, Half::Upper, engine::Vec3(0), model.fullPaints);
    model.upper = AddRenderer(engine, model, "Upper", false, Half::Upper, kUpperOrigin, model.upperPaints);
    model.lower = AddRenderer(engine, model, "Lower", false, Half::Lower, kLowerOrigin, model.lowerPaints);

    auto controller = std::make_shared<engine::AnimatorController>();
    controller->layers.resize(1);
    // Seven states in all: the idle, three upper cuts and three lower cuts. The pointers refer to
    // the design tables, which live as long as the program.
    std::vector<const Animation*> all{&kIdle};
    for (const auto& a : kUpperCuts) all.push_back(&a);
    for (const auto& a : kLowerCuts) all.push_back(&a);
    for (const Animation* a : all) {
        engine::AnimatorState state;
        state.name = a->name;
        state.clip = engine::AssetRef<engine::AnimationClip>(ClipOf(*a));
        state.loop = a->loop;
        controller->layers[0].states.push_back(std::move(state));
    }
    engine.System<engine::AssetCatalogue>().Add("EnemyRig", controller);
    model.animator = &model.root->AddComponent<engine::Animator>();
    model.animator->controller = engine::AssetRef<engine::AnimatorController>(controller);
    return model;
}

// Returns the bones to the pose the meshes were bound in. Clearing rotations is sufficient, as the
// clips built here never move or scale a bone.
void ResetPose(EnemyModel& model) {
    for (auto* bone : model.bones) bone->SetLocalRotation(engine::Quat(1, 0, 0, 0));
}

// Gives one linear colour per paint, in the same order, ready to sit beside the mesh's vertices.
std::vector<engine::Color> VertexColors(const std::vector<Paint>& paints, const Variant& variant) {
    auto scaled = [](const engine::Color& c, float k) { return engine::Color(c.r * k, c.g * k, c.b * k, c.a); };
    const engine::Color body = engine::ToLinear(variant.body);
    // Darkening happens in sRGB, before the conversion. A channel of 0.5 becomes 0.21 and then
    // about 0.036 linear; scaling after the conversion would give about 0.09, visibly lighter.
    const engine::Color dark = engine::ToLinear(scaled(variant.body, kDarkFactor));
    const engine::Color belt = engine::ToLinear(scaled(variant.body, kBeltFactor));
    const engine::Color skin = engine::ToLinear(kSkin);
    const engine::Color eye = engine::ToLinear(kEye);
    std::vector<engine::Color> out;
    out.reserve(paints.size());
    // Each paint must push exactly one colour. A new Paint value without a case here would push
    // none and shift the colours of the vertices after it.
    for (Paint p : paints) {
        switch (p) {
        case Paint::Body: out.push_back(body); break;
        case Paint::Dark: out.push_back(dark); break;
        case Paint::Belt: out.push_back(belt); break;
        case Paint::Skin: out.push_back(skin); break;
        case Paint::Eye: out.push_back(eye); break;
        }
    }
    return out;
}

namespace {
std::string Vec(const engine::Vec3& v) {
    std::ostringstream s;
    s << "[" << v.x << ", " << v.y << ", " << v.z << "]";
    return s.str();
}
// Writes a JSON list such as ["EnemyRed_UpperLeft", "EnemyRed_UpperCenter",
// "EnemyRed_UpperRight"]. The order of the array is kept, since the attack side is an index into
// it.
std::string Names(const std::string& enemy, const std::array<Animation, 3>& animations) {
    std::string out = "[";
    for (size_t i = 0; i < animations.size(); ++i) out += (i ? ", \"" : "\"") + enemy + "_" + animations[i].name + "\"";
    return out + "]";
}
} // namespace

// Components that aren't registered are left out, so the same code serves a build with or without
// physics and gameplay. Ids are fixed by block: 10 for the full body, 20 and 30 for the halves, 40
// for the sparks and 51 for the contact.
std::string EnemyTemplate(const Variant& variant) {
    const std::string enemy = std::string("Enemy") + variant.name;
    const engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
    const bool physics = registry.Has("Rigidbody") && registry.Has("BoxCollider") && registry.Has("SphereCollider");
    // The cut component refers to the contact collider and the two rigid bodies, which are written
    // only with physics, so it can't appear without them.
    const bool cutable = physics && registry.Has("CutableCharacter");
    // Hot sparks, white through yellow to orange with a few in the enemy's own colour, large enough
    // to read at a phone's size; alpha blended, so they stand out on the pale course (added light
    // would vanish on it).
    const engine::Color spark(variant.body.r, variant.body.g, variant.body.b);
    std::ostringstream t;
    // One half: its renderer, its player (given its cut animation by the cut) and, with physics,
    // a body that takes the launch and a solid box so it lands on the course.
    auto half = [&](const char* name, int id, const engine::Vec3& origin, const engine::Vec3& size,
                    const char* animation) {
        // Ids count up from the half's own: 20 gives filter 21, renderer 22, animator 23, body 24
        // and box 25. The cut component refers to these numbers, so both places must change
        // together. The half starts inactive, and the centre cut's one second serves both halves
        // because all cuts last that long.
        t << "      { \"name\": \"" << name << "\", \"id\": " << id
          << ", \"active\": false, \"position\": " << Vec(origin) << ",\n        \"components\": [\n"
          << "          { \"type\": \"MeshFilter\", \"id\": " << id + 1 << " },\n"
          << "          { \"type\": \"MeshRenderer\", \"id\": " << id + 2 << " },\n"
          << "          { \"type\": \"MeshAnimator\", \"id\": " << id + 3 << ", \"fields\": { \"meshAnimation\": \""
          << enemy << "_" << animation << "\", \"meshFilter\": {\"ref\": " << id + 1
          << "}, \"renderer\": {\"ref\": " << id + 2 << "}, \"duration\": " << kUpperCuts[1].length << " } }";
        // The comma opens this block rather than closing the animator's, so the list stays valid
        // JSON when physics is absent.
        if (physics)
            t << ",\n          { \"type\": \"Rigidbody\", \"id\": " << id + 4
              << ", \"fields\": { \"mass\": " << kPieceMass << " } },\n"
              << "          { \"type\": \"BoxCollider\", \"id\": " << id + 5
              << ", \"fields\": { \"size\": " << Vec(size) << " } }";
        t << "\n        ] }";
    };
    t << "{ \"root\": {\n  \"name\": \"" << enemy << "\", \"id\": 1,\n  \"components\": [";
    // The contact sits on the root beside the cut component: the runner's volumes look for the
    // cuttable on the object of the collider that enters them.
    if (physics)
        t << "\n    { \"type\": \"SphereCollider\", \"id\": 51, \"fields\": { \"isTrigger\": true, \"radius\": "
          << kContactRadius << ", \"center\": [0, 1, 0] } }" << (cutable ? "," : "\n  ");
    // The contact above ends in a comma only when this block follows; with neither, the component
    // list closes empty.
    if (cutable) {
        t << "\n    { \"type\": \"CutableCharacter\", \"id\": 2, \"fields\": {\n"
          << "        \"collider\": {\"ref\": 51}, \"hitParticles\": {\"ref\": 41}, \"pulseSpeed\": " << kPulseSpeed
          << ", \"destroyDelay\": " << kDestroyDelay << ",\n"
          << "        \"upperAnimations\": " << Names(enemy, kUpperCuts) << ",\n"
          << "        \"lowerAnimations\": " << Names(enemy, kLowerCuts) << ",\n"
          << "        \"full\": {\"ref\": 13}, \"upper\": {\"ref\": 23}, \"lower\": {\"ref\": 33},\n"
          << "        \"upperBody\": {\"ref\": 24}, \"lowerBody\": {\"ref\": 34} } }";
        // What the cut shows and sounds beyond the cut itself: the shadow goes, the cut sounds.
        if (registry.Has("CutFeedback"))
            t << ",\n    { \"type\": \"CutFeedback\", \"id\": 3, \"fields\": { \"shadow\": {\"ref\": 14}, "
                 "\"sound\": \"enemy_cut\" } }";
        t << "\n  ";
    }
    t << "],\n  \"children\": [\n"
      << "      { \"name\": \"Full\", \"id\": 10, \"components\": [\n"
      << "          { \"type\": \"MeshFilter\", \"id\": 11 },\n"
      << "          { \"type\": \"MeshRenderer\", \"id\": 12 },\n"
      << "          { \"type\": \"MeshAnimator\", \"id\": 13, \"fields\": { \"meshAnimation\": \"" << enemy << "_"
      << kIdle.name << "\", \"meshFilter\": {\"ref\": 11}, \"renderer\": {\"ref\": 12}, \"duration\": " << kIdle.length
      << " } }\n"
      // The soft round shadow it stands on; it goes with the whole body when the body is cut.
      << "        ], \"children\": [\n"
      << "          { \"name\": \"Shadow\", \"id\": 14, \"position\": [0, 0.02, 0], \"scale\": [1, 1, 1], "
         "\"components\": [\n"
      << "              { \"type\": \"MeshFilter\", \"id\": 15, \"fields\": { \"mesh\": \"SoftShadowDisc\" } },\n"
      << "              { \"type\": \"MeshRenderer\", \"id\": 16, \"fields\": { \"materials\": "
         "[\"SoftShadowMaterial\"] } }\n"
      << "            ] }\n"
      << "        ] },\n";
    // Both halves name the centre cut as their initial animation; the lists in the cut component
    // hold all three sides.
    half("Upper", 20, kUpperOrigin, engine::Vec3(0.5f, 0.55f, 0.3f), kUpperCuts[1].name);
    t << ",\n";
    half("Lower", 30, kLowerOrigin, engine::Vec3(0.4f, 1.1f, 0.3f), kLowerCuts[1].name);
    // The sparks start at the height where the halves meet. Nothing is emitted on waking or over
    // time: one burst of 36, within the limit of 80, appears once the system is played.
    t << ",\n      { \"name\": \"Hit\", \"id\": 40, \"position\": [0, " << kCutHeight << ", 0], \"components\": [\n"
      << "          { \"type\": \"ParticleSystem\", \"id\": 41, \"fields\": { \"duration\": 0.5, \"looping\": false, "
      << "\"playOnAwake\": false,\n            \"startLifetime\": {\"min\": 0.3, \"max\": 0.55}, \"startSpeed\": "
         "{\"min\": 3, \"max\": 8}, "
      << "\"startSize\": {\"min\": 0.22, \"max\": 0.42},\n            \"startColor\": {\"mode\": 2, \"gradient\": "
         "{\"colorKeys\": [{\"color\": \"#fffbe0\", \"time\": 0}, {\"color\": \"#ffd21f\", \"time\": 0.35}, "
         "{\"color\": \"#ff7a00\", \"time\": 0.75}, {\"color\": ["
      << spark.r << ", " << spark.g << ", " << spark.b
      << ", 1], \"time\": 1}], \"alphaKeys\": [{\"alpha\": 1, \"time\": 0}], \"mode\": 1}}, \"gravityModifier\": 0.6, "
         "\"maxParticles\": 80,\n"
      << "            \"colorOverLifetimeEnabled\": true, \"colorOverLifetime\": {\"colorKeys\": [{\"color\": "
         "\"#ffffff\", "
         "\"time\": 0}], \"alphaKeys\": [{\"alpha\": 1, \"time\": 0}, {\"alpha\": 1, \"time\": 0.6}, {\"alpha\": 0, "
         "\"time\": 1}]},\n"
      << "            \"simulationSpace\": 1, \"rateOverTime\": 0, \"bursts\": [{\"time\": 0, \"count\": 36}], "
         "\"shape\": 1, "
      << "\"shapeRadius\": 0.25,\n            \"materials\": [\"EnemySparkMaterial\"] } }\n        ] }";
    t << "\n  ] } }\n";
    return t.str();
}

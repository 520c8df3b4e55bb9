/*
 * Turns the boss's design tables into JSON documents: meshes, clips, an animator controller,
 * materials and a scene template. Small helpers build vectors, references and components, and the
 * public functions assemble them. The documents find each other by asset name, while objects
 * inside the template find each other by the numeric ids of the Id enum. A bone's index in kBones
 * ties everything together: it numbers the bone's node, its slot in the skin and its vertices'
 * binding. Nothing is written to disk here; the callers get the JSON.
 */
#include "BossContent.h"

#include <cmath>
#include <map>

namespace boss_design {
namespace {

using content_tools::Hex;
using content_tools::MeshBuilder;

Json Vec(const V3& v) { return Json({v.x, v.y, v.z}); }
// A link to another object of the same template by id. Ids are fixed up front, so a component may
// refer to an object that is added to the tree later.
Json Ref(int id) { return Json::Object().Set("ref", id); }
Json Component(const std::string& type, Json fields) {
    return Json::Object().Set("type", type).Set("fields", std::move(fields));
}

// "Hips/Spine/Chest": a bone's path below the template root, as clips name it.
std::string BonePath(int bone) {
    // Starts from the bone's own name and puts each ancestor in front until a negative parent ends
    // the walk. The parent links must therefore form no cycle.
    std::string path = kBones[static_cast<size_t>(bone)].name;
    for (int b = kBones[static_cast<size_t>(bone)].parent; b >= 0; b = kBones[static_cast<size_t>(b)].parent)
        path = std::string(kBones[static_cast<size_t>(b)].name) + "/" + path;
    return path;
}

// The bone table holds positions in the boss's space, while a scene node needs an offset from its
// parent. With a parent at y 1.0 and a bone at y 1.5, the result has y 0.5. A bone without a
// parent keeps its position as it is.
V3 LocalRest(int bone) {
    const Bone& b = kBones[static_cast<size_t>(bone)];
    if (b.parent < 0) return b.position;
    const V3& p = kBones[static_cast<size_t>(b.parent)].position;
    return {b.position.x - p.x, b.position.y - p.y, b.position.z - p.z};
}

Json Keys(const std::vector<Key>& keys) {
    Json list = Json::List();
    for (const Key& k : keys) list.Push(Json::Object().Set("time", k.time).Set("value", Vec(k.value)));
    return list;
}

// One curve per track. A channel without keys is left out of the curve entirely, rather than
// written as an empty list.
Json Clip(const Animation& a) {
    Json curves = Json::List();
    for (const Track& t : a.tracks) {
        Json curve = Json::Object();
        curve.Set("path", BonePath(t.bone));
        if (!t.position.empty()) {
            // Position keys are written in the boss's space; a bone's curve is relative to its parent.
            std::vector<Key> local = t.position;
            // The parent's rest position is subtracted, not its animated one, so a key equal to
            // the bone's rest position gives exactly LocalRest and motion of the parent still
            // carries the child along. The keys were copied first, which leaves the design's track
            // unchanged.
            const int parent = kBones[static_cast<size_t>(t.bone)].parent;
            if (parent >= 0)
                for (Key& k : local) {
                    const V3& p = kBones[static_cast<size_t>(parent)].position;
                    k.value = {k.value.x - p.x, k.value.y - p.y, k.value.z - p.z};
                }
            curve.Set("position", Keys(local));
        }
        // Rotation keys go out unconverted, unlike the position keys above.
        if (!t.rotation.empty()) curve.Set("rotation", Keys(t.rotation));
        curves.Push(curve);
    }
    Json fields = Json::Object();
    fields.Set("length", a.length).Set("loop", a.loop).Set("curves", curves).Set("events", Json::List());
    return Json::Object().Set("type", "AnimationClip").Set("fields", fields);
}

// Ids in the template's own id space.
enum Id : int {
    // The bases leave fixed gaps that the tables must fit. Bones take 20 + index, so the twentieth
    // gets 39 and one more would collide with the first knife at 40. Knives take 40 + index and
    // their drawn children 45 + index, which leaves room for five. The sparks are 50 and the
    // shadow 51.
    RootId = 1,
    FigureId = 5,
    BodyId = 10,
    BoneBase = 20,
    KnifeBase = 40,
    HitId = 50,
};

// Writes a bone and, by recursion, everything below it. Children are found by scanning the whole
// table for this parent, so their order in the table decides their order in the template.
Json BoneNode(int bone) {
    Json node = Json::Object();
    node.Set("name", kBones[static_cast<size_t>(bone)].name)
        .Set("id", BoneBase + bone)
        .Set("position", Vec(LocalRest(bone)));
    Json children = Json::List();
    for (size_t c = 0; c < kBones.size(); ++c)
        if (kBones[c].parent == bone) children.Push(BoneNode(static_cast<int>(c)));
    // A leaf bone gets no "children" entry at all.
    if (children.Size()) node.Set("children", children);
    return node;
}

// Colour keys come from the list; alpha always has two keys, from 1 at time 0 to endAlpha at time
// 1. An endAlpha of 1 stays opaque throughout, 0 fades out.
Json Gradient(const std::vector<std::pair<const char*, double>>& colours, double endAlpha) {
    Json colorKeys = Json::List();
    for (const auto& [colour, time] : colours) colorKeys.Push(Json::Object().Set("color", colour).Set("time", time));
    Json alphaKeys = Json::List();
    alphaKeys.Push(Json::Object().Set("alpha", 1).Set("time", 0))
        .Push(Json::Object().Set("alpha", endAlpha).Set("time", 1));
    return Json::Object().Set("colorKeys", colorKeys).Set("alphaKeys", alphaKeys).Set("mode", 0);
}

// One burst of hot sparks, white through amber to deep pink, large enough to read at a phone's
// size; alpha blended so they read on the pale course.
Json HitParticles() {
    // The start colour stays opaque across its gradient; the fade comes from the separate colour
    // over lifetime below, which is white and so changes only the alpha.
    Json startColor = Json::Object();
    startColor.Set("mode", 2).Set("gradient",
                                  Gradient({{"#fffbe0", 0}, {"#ffd21f", 0.3}, {"#ff6a00", 0.65}, {"#d81b60", 1}}, 1));
    return Json::Object()
        .Set("duration", 0.6)
        .Set("looping", false)
        .Set("playOnAwake", false)
        .Set("startLifetime", Json::Object().Set("min", 0.3).Set("max", 0.7))
        .Set("startSpeed", Json::Object().Set("min", 4).Set("max", 10))
        .Set("startSize", Json::Object().Set("min", 0.3).Set("max", 0.6))
        .Set("startColor", startColor)
        .Set("gravityModifier", 0.5)
        .Set("maxParticles", 120)
        .Set("simulationSpace", 1)
        .Set("rateOverTime", 0)
        .Set("bursts",
             Json(Json::Array{Json::Object().Set("time", 0).Set("count", 60).Set("cycles", 1).Set("interval", 0.01)}))
        .Set("shape", 1)
        .Set("shapeRadius", 0.35)
        .Set("colorOverLifetimeEnabled", true)
        .Set("colorOverLifetime", Gradient({{"#ffffff", 0}, {"#ffffff", 1}}, 0))
        .Set("materials", Json(Json::Array{"BossHitMaterial"}));
}

Json Material(const char* shader, const char* colour) {
    return Json::Object()
        .Set("type", "Material")
        .Set("fields", Json::Object().Set("shader", shader).Set("color", colour));
}

} // namespace

// Each part is bound to one bone by its index. The rest positions are passed in kBones order and
// in the boss's space, not relative to the parent as in BoneNode.
Json BodyMesh(Rgb accent) {
    MeshBuilder m;
    for (const Part& p : kParts) m.Box(p.centre, p.size, PaintColour(p.paint, accent), p.bone);
    std::vector<V3> rest;
    for (const Bone& b : kBones) rest.push_back(b.position);
    return m.ToJson(rest);
}

// The asset names are "Boss" plus the state name, the same string Controller writes as each
// state's clip. Change both together or the states lose their clips.
std::vector<NamedAsset> Clips() {
    return {{std::string("Boss") + kIdle.state, Clip(kIdle)}, {std::string("Boss") + kDeath.state, Clip(kDeath)}};
}

NamedAsset Controller() {
    Json states = Json::List();
    for (const Animation* a : {&kIdle, &kDeath})
        states.Push(Json::Object()
                        .Set("name", a->state)
                        .Set("clip", std::string("Boss") + a->state)
                        .Set("speed", 1)
                        .Set("loop", a->loop));
    Json layer = Json::Object();
    layer.Set("name", "Base Layer").Set("weight", 1).Set("defaultState", kIdle.state).Set("states", states);
    Json fields = Json::Object().Set("layers", Json(Json::Array{layer}));
    return {"BossController", Json::Object().Set("type", "AnimatorController").Set("fields", fields)};
}

// The body and knife materials are white because their colours are given to the mesh builder box
// by box.
std::vector<NamedAsset> Materials() {
    return {
        {"BossBodyMaterial", Material("Lit", "#ffffff")},
        // The cut faces: raw and dark red, so the section reads against any accent colour.
        {"BossCapMaterial", Material("Lit", "#a3142c")},
        {"BossHitMaterial", Material("UnlitTransparent", "#ffffff")},
        {"BossKnifeMaterial", Material("Lit", "#ffffff")},
    };
}

Json KnifeMesh() {
    MeshBuilder m;
    const Rgb grip = Hex(0x2a2230), guard = Hex(0xffc860), steel = Hex(0xe4ecf4);
    // The grip is centred at half its length, so it runs from z 0 to kKnifeGrip. The guard sits on
    // that end and the blade starts there, which makes z 0 the butt of the knife.
    m.Box({0, 0, kKnifeGrip / 2}, {kKnifeThickness * 1.2, kKnifeThickness * 1.6, kKnifeGrip}, grip);
    m.Box({0, 0, kKnifeGrip}, {kKnifeThickness * 1.4, kKnifeWidth * 1.6, kKnifeThickness * 1.4}, guard);
    m.Blade(kKnifeGrip, kKnifeGrip + kKnifeBlade, kKnifeWidth, kKnifeThickness, 0.3, steel, 0);
    return m.ToJson();
}

// The colour enters through colourName alone: it names the root and picks the mesh
// "Boss<Colour>_Body", so the body mesh has to be stored under that name.
Json Template(const std::string& colourName, Rgb /*accent*/) {
    const std::string boss = "Boss" + colourName;
    Json root = Json::Object();
    root.Set("name", boss).Set("id", RootId).Set("position", Vec({0, 0, 0}));

    Json cutable = Json::Object();
    // Each knife's field name comes from the design table, and its id uses the same index as the
    // loop that builds the knife nodes below.
    for (size_t i = 0; i < kKnives.size(); ++i) cutable.Set(kKnives[i].field, Ref(KnifeBase + static_cast<int>(i)));
    // Slicer and animator point at the figure, which carries the Sliceable and Animator
    // components; the collider is the trigger box on the root.
    cutable.Set("slicer", Ref(FigureId))
        .Set("collider", Ref(RootId))
        .Set("pulseSpeed", kPulseSpeed)
        .Set("deathStateName", kDeath.state)
        .Set("idleStateName", kIdle.state)
        .Set("hitParticles", Ref(HitId))
        .Set("destroyDelay", kDestroyDelay)
        .Set("animator", Ref(FigureId));

    Json components = Json::List();
    components
        .Push(Component(
            "BoxCollider",
            Json::Object().Set("isTrigger", true).Set("center", Vec(kContactCentre)).Set("size", Vec(kContactSize))))
        .Push(Component("CutableBoss", cutable))
        // The cutscene's signal "BossAnimatorController.Cut" lands here; a centre blow by default.
        .Push(Component("BossAnimatorController", Json::Object().Set("cutable", Ref(RootId)).Set("attackSide", 0)))
        // What the cut shows and sounds beyond the slice: the shadow goes, the slice sounds.
        .Push(Component("CutFeedback", Json::Object().Set("shadow", Ref(HitId + 1)).Set("sound", "boss_slice")));
    root.Set("components", components);

    // The figure, what the blow slices: its animator, its body and bones. The knives, the sparks and
    // the shadow stand beside it under the root, so they are neither cut nor thrown with the pieces.
    Json figure = Json::Object();
    figure.Set("name", "Figure").Set("id", FigureId).Set("position", Vec({0, 0, 0}));
    figure.Set("components",
               Json(Json::Array{
                   Component("Animator", Json::Object().Set("controller", "BossController")),
                   Component("Sliceable",
                             Json::Object().Set("capMaterial", "BossCapMaterial").Set("pieceMass", kPieceMass))}));
    Json figureChildren = Json::List();
    Json children = Json::List();
    Json bones = Json::List();
    // Must follow kBones order, since the mesh's vertices name their bone by that index.
    for (size_t b = 0; b < kBones.size(); ++b) bones.Push(Ref(BoneBase + static_cast<int>(b)));
    Json body = Json::Object();
    body.Set("name", "Body").Set("id", BodyId).Set("position", Vec({0, 0, 0}));
    body.Set("components", Json(Json::Array{Component("SkinnedMeshRenderer",
                                                      Json::Object()
                                                          .Set("sharedMesh", boss + "_Body")
                                                          .Set("bones", bones)
                                                          .Set("rootBone", Ref(BoneBase))
                                                          .Set("materials", Json(Json::Array{"BossBodyMaterial"})))}));
    figureChildren.Push(body);
    // Only parentless bones are added here, as BoneNode brings their descendants. They sit
    // directly under the figure with the Animator because the clip paths begin at these bones.
    for (size_t b = 0; b < kBones.size(); ++b)
        if (kBones[b].parent < 0) figureChildren.Push(BoneNode(static_cast<int>(b)));
    figure.Set("children", figureChildren);
    children.Push(figure);
    for (size_t i = 0; i < kKnives.size(); ++i) {
        const KnifePlace& k = kKnives[i];
        // Moves the knife along its own blade direction from the design position. With a roll of
        // 90 degrees and alongBlade 2, the cosine is 0 and the sine 1, so it shifts 2 up in y.
        // Only the trigonometry needs radians; the rotation below is written in degrees.
        const double roll = k.rollDegrees * 3.14159265358979 / 180;
        const V3 at{k.position.x + k.alongBlade * std::cos(roll), k.position.y + k.alongBlade * std::sin(roll),
                    k.position.z};
        Json knife = Json::Object();
        knife.Set("name", k.name)
            .Set("id", KnifeBase + static_cast<int>(i))
            .Set("position", Vec(at))
            .Set("rotation", Vec({0, 0, k.rollDegrees}));
        knife.Set("components",
                  Json(Json::Array{
                      Component("Knife", Json::Object().Set("blade", Vec({1, 0, 0})).Set("move", Vec({0, 0, 1})))}));
        // The drawn knife: the mesh runs along +Z, turned onto the knife's X towards the boss.
        Json drawn = Json::Object();
        // A yaw of 90 turns +Z onto +X, and -90 turns it onto -X. A knife with a negative
        // alongBlade stands on the -X side of its design position and so points along +X, back
        // towards it; the others point the opposite way.
        drawn.Set("name", "Drawn")
            .Set("id", KnifeBase + 5 + static_cast<int>(i))
            .Set("rotation", Vec({0, k.alongBlade < 0 ? 90.0 : -90.0, 0}));
        drawn.Set(
            "components",
            Json(Json::Array{
                Component("MeshFilter", Json::Object().Set("mesh", "BossKnife")),
                Component("MeshRenderer", Json::Object().Set("materials", Json(Json::Array{"BossKnifeMaterial"})))}));
        knife.Set("children", Json(Json::Array{drawn}));
        children.Push(knife);
    }
    // The soft round shadow it stands on.
    Json shadow = Json::Object();
    // Raised by 0.02 so the disc does not coincide with a floor at the root's height, where the
    // two surfaces would flicker. Its id is the one CutFeedback refers to.
    shadow.Set("name", "Shadow")
        .Set("id", HitId + 1)
        .Set("position", Vec({0, 0.02, 0}))
        .Set("scale", Vec({2.4, 1, 2.0}));
    shadow.Set("components",
               Json(Json::Array{Component("MeshFilter", Json::Object().Set("mesh", "SoftShadowDisc")),
                                Component("MeshRenderer",
                                          Json::Object().Set("materials", Json(Json::Array{"SoftShadowMaterial"})))}));
    children.Push(shadow);
    Json hit = Json::Object();
    hit.Set("name", "Hit").Set("id", HitId).Set("position", Vec(kHitPosition));
    hit.Set("components", Json(Json::Array{Component("ParticleSystem", HitParticles())}));
    children.Push(hit);
    root.Set("children", children);
    return Json::Object().Set("root", root);
}

} // namespace boss_design

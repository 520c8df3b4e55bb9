/*
 * Builds the runner's template as one JSON tree: nodes nested by parent, components with their
 * fields, and links between them written as numeric ids. Small helpers make the values and
 * components, Node gathers them, and RunnerTemplate puts the parts together from the outside in
 * and returns the tree under "root". The skeleton comes from RunnerBones, so bone ids and nesting
 * follow the order and parents of that list. A child is turned into JSON at the moment it is
 * handed to its parent, so it must be complete by then. Ids must stay unique across the whole
 * tree, because the links carry nothing but the number.
 */
#include "Template.h"

#include <string>
#include <vector>

#include "Geometry.h"
#include "Rig.h"

namespace runner_content {
namespace {

// A link is the object {"ref": id}. The id belongs to a node, not to a component: Blade gives the
// same id for its filter and its renderer, which are two components on one node.
Json Ref(int id) {
    Json r = Json::Object();
    r.Set("ref", id);
    return r;
}
// The braces pick Json's constructor for a list of doubles, so the result is a plain number array,
// which the writer keeps on one line.
Json Vec(double x, double y, double z) { return Json({x, y, z}); }
Json Color(double r, double g, double b, double a = 1) { return Json({r, g, b, a}); }

Json Component(const std::string& type, Json fields) {
    Json c = Json::Object();
    c.Set("type", type).Set("fields", std::move(fields));
    return c;
}

// Components and children are gathered apart from json and joined in Build. Members keep their
// insertion order, so name, id and position come first, then extras such as rotation or scale,
// then components and children.
struct Node {
    Json json = Json::Object();
    Json components = Json::List();
    Json children = Json::List();
    Node(const std::string& name, int id, Json position = Vec(0, 0, 0)) {
        json.Set("name", name).Set("id", id).Set("position", std::move(position));
    }
    Node& Add(Json component) {
        components.Push(std::move(component));
        return *this;
    }
    // Takes the child by value and builds it at once, so the parent holds a finished snapshot.
    // Components added to the caller's node after this call do not reach the tree.
    Node& Child(Node child) {
        children.Push(child.Build());
        return *this;
    }
    Node& Layer(int layer) {
        json.Set("layer", layer);
        return *this;
    }
    // Empty lists are left out, so a bare node such as CameraAnchor has no components or children
    // member. Set replaces a member in place, so building twice does not duplicate anything.
    Json Build() {
        if (components.Size()) json.Set("components", components);
        if (children.Size()) json.Set("children", children);
        return json;
    }
};

// Ids in the template's own id space.
enum Id : int {
    RunnerId = 1,
    ModelId = 10,
    BodyId = 11,
    // Bone i gets the id 20 + i, so the nine bones use 20 to 28. The range has room for ten; an
    // eleventh would get 30, which is BladeL's id.
    BoneBase = 20,
    BladeLId = 30,
    BladeRId = 31,
    TrailLId = 32,
    TrailRId = 33,
    VolumeLeftId = 40,
    VolumeCenterId = 41,
    VolumeRightId = 42,
    VolumeFuryId = 43,
    FuryParticlesId = 50,
    FurySparksId = 51,
    CameraAnchorId = 60,
    ShadowId = 70,
};

// The hand decides the sign of the yaw and the trail's name through left; the mesh and the tip's
// distance are passed in apart, because the two blades differ in length (0.74 and 0.97).
Node Blade(const std::string& name, int id, int trailId, const std::string& mesh, double tipZ, bool left) {
    Node blade(name, id, Vec(0, -0.06, 0.02));
    // Held up and out from the grip, so the blades read against the course from behind.
    blade.json.Set("rotation", Vec(-55, left ? -35 : 35, 0));
    // The order counts: the handle is entry 0 and the edge entry 1, the same number RunnerTemplate
    // gives as bladeSubmeshIndex. The edge's #2f9bff is also the first key of furyGradient and
    // close to the trail's blue: 0x2f / 255 is about 0.18 and 0x9b / 255 about 0.61.
    Json colors = Json::List();
    Json handle = Json::Object(), edge = Json::Object();
    handle.Set("baseColor", "#2a2230").Set("specularColor", Color(0.2, 0.2, 0.2, 0.3));
    edge.Set("baseColor", "#2f9bff").Set("specularColor", Color(1, 1, 1, 0.9));
    colors.Push(handle).Push(edge);
    Json recolor = Json::Object();
    recolor.Set("filter", Ref(id)).Set("renderer", Ref(id)).Set("colors", colors);
    blade.Add(Component("MeshFilter", Json::Object().Set("mesh", mesh)))
        .Add(Component("MeshRenderer", Json::Object().Set("materials", Json(Json::Array{"RunnerBladeMaterial"}))))
        .Add(Component("VertexStreamsRecolorable", recolor));
    Node trail(left ? "TrailL" : "TrailR", trailId, Vec(0, 0, tipZ));
    // The curve falls from 1 to 0, so with a multiplier of 0.34 the trail narrows from 0.34 to
    // nothing while its alpha goes from 0.9 to 0. The trail starts with emitting off, so it has to
    // be switched on for a swing.
    Json width = Json::List();
    width.Push(Json::Object().Set("time", 0).Set("value", 1)).Push(Json::Object().Set("time", 1).Set("value", 0));
    // Wide and lasting enough to read at a phone's size: a swing leaves a bright band behind the blade.
    trail.Add(Component("TrailRenderer", Json::Object()
                                             .Set("time", 0.3)
                                             .Set("widthMultiplier", 0.34)
                                             .Set("widthCurve", width)
                                             .Set("startColor", Color(0.18, 0.6, 1, 0.9))
                                             .Set("endColor", Color(0.18, 0.6, 1, 0))
                                             .Set("emitting", false)
                                             .Set("minVertexDistance", 0.05)
                                             .Set("materials", Json(Json::Array{"RunnerTrailMaterial"}))));
    blade.Child(std::move(trail));
    return blade;
}

// The bone hierarchy below the model, with the blades in the hands.
Node BoneNode(size_t index) {
    const auto& bones = RunnerBones();
    const Bone& b = bones[index];
    Node node(b.name, BoneBase + static_cast<int>(index), Vec(b.local.x, b.local.y, b.local.z));
    for (size_t child = 0; child < bones.size(); ++child)
        if (bones[child].parent == static_cast<int>(index)) node.Child(BoneNode(child));
    // The hands are found by name, so these strings must match Rig.h. Without a match the blade
    // and trail nodes are not made, though RunnerTemplate still refers to their ids.
    if (b.name == "HandL") node.Child(Blade("BladeL", BladeLId, TrailLId, "RunnerBladeL", 0.74, true));
    if (b.name == "HandR") node.Child(Blade("BladeR", BladeRId, TrailRId, "RunnerBladeR", 0.97, false));
    return node;
}

// The node stays at its parent's origin and the box is placed by the collider's centre. The
// trigger component refers to its own node's id, so it finds the collider beside it.
Node Volume(const std::string& name, int id, Json center, Json size) {
    Node v(name, id);
    v.Add(
         Component("BoxCollider",
                   Json::Object().Set("isTrigger", true).Set("center", std::move(center)).Set("size", std::move(size))))
        .Add(Component("CharacterTrigger", Json::Object().Set("collider", Ref(id))));
    return v;
}

// The result is a list holding a single burst at time 0, since the bursts field takes an array.
Json Burst(int count) {
    Json b = Json::Object();
    b.Set("time", 0).Set("count", count).Set("cycles", 1).Set("interval", 0.01);
    return Json(Json::Array{b});
}

// Colour keys are written in the order given, without sorting, so callers pass them with rising
// times from 0 to 1. Alpha is fixed at 1 at both ends; a caller that wants a fade replaces
// alphaKeys afterwards, as Particles does.
Json GradientOf(const std::vector<std::pair<const char*, double>>& keys) {
    Json colorKeys = Json::List();
    for (const auto& [color, time] : keys) colorKeys.Push(Json::Object().Set("color", color).Set("time", time));
    Json alphaKeys = Json::List();
    alphaKeys.Push(Json::Object().Set("alpha", 1).Set("time", 0)).Push(Json::Object().Set("alpha", 1).Set("time", 1));
    return Json::Object().Set("colorKeys", colorKeys).Set("alphaKeys", alphaKeys).Set("mode", 0);
}

Json Particles(int burst, double radius, double speedMin, double speedMax, const char* from, const char* to,
               double size) {
    Json startColor = Json::Object();
    startColor.Set("mode", 2).Set("gradient", GradientOf({{from, 0}, {to, 1}}));
    // White keys leave the colour to startColor, so this gradient serves for the fade alone. Set
    // overwrites the opaque alphaKeys with a fall from 1 to 0.
    Json fade = GradientOf({{"#ffffff", 0}, {"#ffffff", 1}});
    fade.Set("alphaKeys", Json(Json::Array{Json::Object().Set("alpha", 1).Set("time", 0),
                                           Json::Object().Set("alpha", 0).Set("time", 1)}));
    // With a rate of 0, the particles come from the burst alone, and both bursts used here (40 and
    // 24) fit under the limit of 200. Sizes run from half of size up to size, so 0.22 gives 0.11
    // to 0.22. Nothing plays until it is started, because playOnAwake is off.
    return Json::Object()
        .Set("duration", 1)
        .Set("looping", false)
        .Set("playOnAwake", false)
        .Set("startLifetime", Json::Object().Set("min", 0.35).Set("max", 0.8))
        .Set("startSpeed", Json::Object().Set("min", speedMin).Set("max", speedMax))
        .Set("startSize", Json::Object().Set("min", size * 0.5).Set("max", size))
        .Set("startColor", startColor)
        .Set("gravityModifier", 0.25)
        .Set("maxParticles", 200)
        .Set("simulationSpace", 1)
        .Set("rateOverTime", 0)
        .Set("bursts", Burst(burst))
        .Set("shape", 1)
        .Set("shapeRadius", radius)
        .Set("colorOverLifetimeEnabled", true)
        .Set("colorOverLifetime", fade)
        .Set("materials", Json(Json::Array{"RunnerFurySparkMaterial"}));
}

// Rises from 3 to 9, steeply at first and more gently at the end. Read as a cubic Hermite curve,
// its middle is 6 + (10 - 2) / 8 = 7, above the 6 of a straight line.
Json AccelerationCurve() {
    Json keys = Json::List();
    keys.Push(Json::Object().Set("time", 0).Set("value", 3).Set("inTangent", 0).Set("outTangent", 10));
    keys.Push(Json::Object().Set("time", 1).Set("value", 9).Set("inTangent", 2).Set("outTangent", 0));
    return Json::Object().Set("keys", keys);
}

} // namespace

Json RunnerTemplate() {
    Node runner("Runner", RunnerId);
    // Both lists run left then right, so the same index names a blade and its own trail.
    Json blades = Json::List(), trails = Json::List();
    blades.Push(Ref(BladeLId)).Push(Ref(BladeRId));
    trails.Push(Ref(TrailLId)).Push(Ref(TrailRId));
    // A height of 1.8 centred at 0.9 spans 0 to 1.8, which puts the capsule's foot at the runner's
    // origin.
    runner
        .Add(Component("CharacterController", Json::Object()
                                                  .Set("radius", 0.35)
                                                  .Set("height", 1.8)
                                                  .Set("center", Vec(0, 0.9, 0))
                                                  .Set("slopeLimit", 45)
                                                  .Set("stepOffset", 0.3)
                                                  .Set("skinWidth", 0.02)))
        .Add(Component("CharacterInput",
                       Json::Object().Set("angleThreshold", 0.5).Set("sensetivity", 2).Set("gravity", 2)))
        .Add(Component("Character",
                       Json::Object()
                           .Set("input", Ref(RunnerId))
                           .Set("cameraAnchor", Ref(CameraAnchorId))
                           .Set("acceleration", AccelerationCurve())
                           .Set("accelerationDuration", 1.5)
                           .Set("sideSpeed", 14)
                           .Set("animatorTransform", Ref(ModelId))
                           .Set("rightThresholdDirection", Vec(1, 0, 0))
                           .Set("characterController", Ref(RunnerId))
                           .Set("animatorController", Ref(ModelId))
                           .Set("furyModeThreshold", 8)
                           .Set("futyModeDuration", 4)
                           .Set("furyParticles", Ref(FuryParticlesId))
                           .Set("blades", blades)
                           .Set("bladeTrails", trails)
                           .Set("furyGradient", GradientOf({{"#2f9bff", 0}, {"#b03cff", 0.5}, {"#ff2d55", 1}}))
                           .Set("bladeSubmeshIndex", 1)
                           .Set("startTrailColor", Color(1, 1, 1, 1))
                           .Set("endTrailColor", Color(1, 1, 1, 0))))
        // The swish of each side attack and the call of fury; before the model's driver, so a
        // contact swishes before it cuts.
        .Add(Component("RunnerSounds",
                       Json::Object().Set("character", Ref(RunnerId)).Set("animatorController", Ref(ModelId))));

    Node model("Model", ModelId);
    // Left, centre, right: the same order as the two lists of attack names below, so an index
    // means the same side in all three. Reordering one means reordering the others.
    Json triggers = Json::List();
    triggers.Push(Ref(VolumeLeftId)).Push(Ref(VolumeCenterId)).Push(Ref(VolumeRightId));
    model.Add(Component("Animator", Json::Object().Set("controller", "RunnerController")))
        .Add(Component("CharacterAnimatorController",
                       Json::Object()
                           .Set("animator", Ref(ModelId))
                           .Set("triggers", triggers)
                           .Set("furyTrigger", Ref(VolumeFuryId))
                           .Set("baseAttacksNames", Json(Json::Array{"AttackL", "AttackC", "AttackR"}))
                           .Set("additionalAttacksNames", Json(Json::Array{"AttackL2", "AttackC2", "AttackR2"}))
                           .Set("furyStateName", "Fury")
                           .Set("idleStateName", "Run")
                           .Set("cutSceneIdleName", "CutSceneIdle")
                           .Set("crossFadeTime", 0.0625)
                           .Set("vibratePattern", Json({0, 35}))))
        // The run clip's foot events sound a quiet step while the runner runs.
        .Add(Component("Footsteps", Json::Object().Set("character", Ref(RunnerId))))
        // Every cut holds the game still for a blink, so each one lands.
        .Add(Component(
            "HitPause",
            Json::Object().Set("animatorController", Ref(ModelId)).Set("duration", 0.05).Set("timeScale", 0.05)));
    // A skinned mesh's weights name bones by their position in this list, so it must keep the
    // order of RunnerBones. The root bone, id 20, is Hips, the first entry.
    Json bones = Json::List();
    for (size_t i = 0; i < RunnerBones().size(); ++i) bones.Push(Ref(BoneBase + static_cast<int>(i)));
    Node body("Body", BodyId);
    body.Add(Component("SkinnedMeshRenderer", Json::Object()
                                                  .Set("sharedMesh", "RunnerBody")
                                                  .Set("bones", bones)
                                                  .Set("rootBone", Ref(BoneBase))
                                                  .Set("materials", Json(Json::Array{"RunnerBodyMaterial"}))));
    model.Child(std::move(body));
    model.Child(BoneNode(0));
    runner.Child(std::move(model));

    // 39 is written here rather than in Id, so it must be kept free when ids are added there.
    Node volumes("Volumes", 39);
    // The three side boxes meet without overlapping across x: -1.5 to -0.4, -0.4 to 0.4 and 0.4 to
    // 1.5. The fury box covers them all, from -1.9 to 1.9 in x and from -0.5 to 2.1 in z, so it
    // also reaches a little behind the runner.
    volumes.Child(Volume("VolumeLeft", VolumeLeftId, Vec(-0.95, 0.9, 1.0), Vec(1.1, 1.8, 1.2)));
    volumes.Child(Volume("VolumeCenter", VolumeCenterId, Vec(0, 0.9, 1.1), Vec(0.8, 1.8, 1.2)));
    volumes.Child(Volume("VolumeRight", VolumeRightId, Vec(0.95, 0.9, 1.0), Vec(1.1, 1.8, 1.2)));
    volumes.Child(Volume("VolumeFury", VolumeFuryId, Vec(0, 0.9, 0.8), Vec(3.8, 1.8, 2.6)));
    runner.Child(std::move(volumes));

    Node fury("FuryParticles", FuryParticlesId, Vec(0, 1.0, 0));
    fury.Add(Component("ParticleSystem", Particles(40, 0.7, 3, 7, "#ff2d55", "#ff9500", 0.22)));
    // With no position given, the sparks sit at the parent system's own place, 1.0 above the
    // ground. Character's furyParticles refers to the outer system, not to this one.
    Node sparks("FurySparks", FurySparksId);
    sparks.Add(Component("ParticleSystem", Particles(24, 0.3, 6, 10, "#ff2d55", "#7a2cff", 0.12)));
    fury.Child(std::move(sparks));
    runner.Child(std::move(fury));

    runner.Child(Node("CameraAnchor", CameraAnchorId, Vec(0, 1.4, 0)));

    // The soft round shadow the runner stands on, just above the course so it never flickers in it.
    Node shadow("Shadow", ShadowId, Vec(0, 0.02, 0));
    shadow.json.Set("scale", Vec(1.1, 1, 1.1));
    shadow.Add(Component("MeshFilter", Json::Object().Set("mesh", "SoftShadowDisc")))
        .Add(Component("MeshRenderer", Json::Object().Set("materials", Json(Json::Array{"SoftShadowMaterial"}))));
    runner.Child(std::move(shadow));

    // Build copies the gathered lists, so it comes last: anything added to runner after it would
    // be missing from the result.
    Json root = Json::Object();
    root.Set("root", runner.Build());
    return root;
}

} // namespace runner_content

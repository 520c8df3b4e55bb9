/*
 * Builds the runner's animation clips and the state machine that plays them, as Json values in
 * memory. Each clip function fills a ClipBuilder with keys per bone, and RunnerClips turns the
 * builders into named assets through ToJson, which walks the rig so that curves are addressed by
 * bone path. RunnerController makes states that refer to those clips by asset name alone. The link
 * is plain text, so a clip renamed in one function must be renamed in the other, and the attack,
 * fury and idle state names must match the ones listed in Template.cpp.
 */
#include "Clips.h"

#include <map>

#include "Rig.h"

namespace runner_content {
namespace {

// Serves both channels: value holds Euler degrees in a rotation curve and a position in a position
// curve. Time is on the same scale as the clip's length.
struct Key {
    double time;
    V3 value;
};

// Keys per bone and channel, collected into an AnimationClip asset.
class ClipBuilder {
public:
    ClipBuilder(double length, bool loop) : length_(length), loop_(loop) {}
    // A second call for the same bone replaces its earlier keys. The name must be one from
    // RunnerBones, because ToJson looks up only those; a misspelt name gives no curve and no
    // error.
    ClipBuilder& Rotation(const std::string& bone, std::vector<Key> keys) {
        rotations_[bone] = std::move(keys);
        return *this;
    }
    ClipBuilder& Position(const std::string& bone, std::vector<Key> keys) {
        positions_[bone] = std::move(keys);
        return *this;
    }
    // Events are appended and written in call order without sorting, so callers add them by rising
    // time.
    ClipBuilder& Event(double time, const std::string& function) {
        events_.push_back({time, function});
        return *this;
    }

    Json ToJson() const {
        Json curves = Json::List();
        for (size_t b = 0; b < RunnerBones().size(); ++b) {
            const std::string& name = RunnerBones()[b].name;
            auto r = rotations_.find(name);
            auto p = positions_.find(name);
            // A bone without keys gets no curve, and one with a single channel gets only that
            // field: in Run, Hips has a position and Spine a rotation.
            if (r == rotations_.end() && p == positions_.end()) continue;
            Json curve = Json::Object();
            curve.Set("path", BonePath(b));
            if (p != positions_.end()) curve.Set("position", Keys(p->second));
            if (r != rotations_.end()) curve.Set("rotation", Keys(r->second));
            curves.Push(curve);
        }
        Json events = Json::List();
        for (const auto& [time, function] : events_) {
            Json e = Json::Object();
            e.Set("time", time).Set("functionName", function);
            events.Push(e);
        }
        Json fields = Json::Object();
        fields.Set("length", length_).Set("loop", loop_).Set("curves", curves).Set("events", events);
        Json root = Json::Object();
        root.Set("type", "AnimationClip").Set("fields", fields);
        return root;
    }

private:
    static Json Keys(const std::vector<Key>& keys) {
        Json list = Json::List();
        for (const Key& k : keys) {
            Json key = Json::Object();
            key.Set("time", k.time).Set("value", Json({k.value.x, k.value.y, k.value.z}));
            list.Push(key);
        }
        return list;
    }
    double length_;
    bool loop_;
    std::map<std::string, std::vector<Key>> rotations_, positions_;
    std::vector<std::pair<double, std::string>> events_;
};

// Equals the local position of Hips in Rig.h; the two change together, or Stand would no longer
// start from the rest pose.
const V3 hipsRest{0, 0.95, 0};

// Arms are posed by Euler degrees: about Z swings an arm out to its side (negative for the left
// arm), about X swings it forward (negative) or back (positive).
ClipBuilder Stand() {
    // Slow breathing: the hips sink from 0.95 to 0.935 at 0.8 and are back at 1.6. First and last
    // keys are equal and the last sits at the clip's length, which keeps the loop from jumping.
    ClipBuilder c(1.6, true);
    c.Position("Hips", {{0, hipsRest}, {0.8, {0, 0.935, 0}}, {1.6, hipsRest}});
    c.Rotation("ArmL", {{0, {-10, 0, -12}}, {0.8, {-14, 0, -14}}, {1.6, {-10, 0, -12}}});
    c.Rotation("ArmR", {{0, {-10, 0, 12}}, {0.8, {-14, 0, 14}}, {1.6, {-10, 0, 12}}});
    c.Rotation("Head", {{0, {0, 0, 0}}, {0.8, {4, 0, 0}}, {1.6, {0, 0, 0}}});
    return c;
}

// One full stride in 0.6. The legs swap poses at 0.3, and each arm swings against the leg on its
// own side: at 0 LegL is forward at -40 while ArmL is back at 30. The hips bob twice per stride,
// once for each step.
ClipBuilder Run() {
    ClipBuilder c(0.6, true);
    c.Position("Hips",
               {{0, {0, 0.9, 0}}, {0.15, {0, 0.97, 0}}, {0.3, {0, 0.9, 0}}, {0.45, {0, 0.97, 0}}, {0.6, {0, 0.9, 0}}});
    c.Rotation("Spine", {{0, {12, 6, 0}}, {0.3, {12, -6, 0}}, {0.6, {12, 6, 0}}});
    c.Rotation("LegL", {{0, {-40, 0, 0}}, {0.3, {35, 0, 0}}, {0.6, {-40, 0, 0}}});
    c.Rotation("LegR", {{0, {35, 0, 0}}, {0.3, {-40, 0, 0}}, {0.6, {35, 0, 0}}});
    c.Rotation("ArmL", {{0, {30, 0, -10}}, {0.3, {-45, 0, -10}}, {0.6, {30, 0, -10}}});
    c.Rotation("ArmR", {{0, {-45, 0, 10}}, {0.3, {30, 0, 10}}, {0.6, {-45, 0, 10}}});
    c.Event(0.15, "FootR").Event(0.45, "FootL");
    return c;
}

// A slash: the arm (or both) from a wind-up pose through the hit to a follow-through.
ClipBuilder Attack(const std::vector<std::pair<std::string, std::vector<V3>>>& arms, V3 spineFrom, V3 spineTo) {
    ClipBuilder c(0.4, false);
    // Each arm needs at least four poses, as they are indexed without a check. Only the arms
    // passed in get a curve.
    for (const auto& [arm, poses] : arms)
        c.Rotation(arm, {{0, poses[0]}, {0.1, poses[1]}, {0.22, poses[2]}, {0.4, poses[3]}});
    // Ends on the forward lean of 12 degrees that Run keeps throughout, halfway between its twists
    // of 6 and -6, so the way back to running is short.
    c.Rotation("Spine", {{0, spineFrom}, {0.22, spineTo}, {0.4, {12, 0, 0}}});
    c.Rotation("LegL", {{0, {-20, 0, 0}}, {0.4, {10, 0, 0}}});
    c.Rotation("LegR", {{0, {15, 0, 0}}, {0.4, {-15, 0, 0}}});
    // Falls just after the wind-up pose at 0.1, while the arm is sweeping towards the pose at
    // 0.22. Retiming the poses means moving this too.
    c.Event(0.12, "Hit");
    return c;
}

ClipBuilder Fury() {
    ClipBuilder c(0.45, true);
    // A full turn per loop, 120 degrees every 0.15. 0 and 360 are the same orientation, so the
    // wrap is seamless, and the keys between them carry the spin.
    c.Rotation("Hips", {{0, {0, 0, 0}}, {0.15, {0, 120, 0}}, {0.3, {0, 240, 0}}, {0.45, {0, 360, 0}}});
    c.Position("Hips", {{0, {0, 0.92, 0}}, {0.225, {0, 1.0, 0}}, {0.45, {0, 0.92, 0}}});
    // Two equal keys hold the arm still, slightly above level, while the hips turn the whole body.
    c.Rotation("ArmL", {{0, {-10, 0, -95}}, {0.45, {-10, 0, -95}}});
    c.Rotation("ArmR", {{0, {-10, 0, 95}}, {0.45, {-10, 0, 95}}});
    c.Rotation("LegL", {{0, {-30, 0, 0}}, {0.225, {25, 0, 0}}, {0.45, {-30, 0, 0}}});
    c.Rotation("LegR", {{0, {25, 0, 0}}, {0.225, {-30, 0, 0}}, {0.45, {25, 0, 0}}});
    c.Event(0.1, "FootR").Event(0.32, "FootL");
    return c;
}

// A crouched ready stance: the hips stay between 0.86 and 0.88, below their rest height of 0.95,
// and the legs are held apart by equal keys.
ClipBuilder CutSceneIdle() {
    ClipBuilder c(1.2, true);
    c.Position("Hips", {{0, {0, 0.88, 0}}, {0.6, {0, 0.86, 0}}, {1.2, {0, 0.88, 0}}});
    c.Rotation("Spine", {{0, {8, 0, 0}}, {0.6, {11, 0, 0}}, {1.2, {8, 0, 0}}});
    c.Rotation("ArmL", {{0, {-60, 0, -35}}, {0.6, {-64, 0, -38}}, {1.2, {-60, 0, -35}}});
    c.Rotation("ArmR", {{0, {-60, 0, 35}}, {0.6, {-64, 0, 38}}, {1.2, {-60, 0, 35}}});
    c.Rotation("LegL", {{0, {-15, 0, -8}}, {1.2, {-15, 0, -8}}});
    c.Rotation("LegR", {{0, {15, 0, 8}}, {1.2, {15, 0, 8}}});
    return c;
}

// The loop flag is stored here as well as in the clip, so the argument has to agree with the one
// its ClipBuilder was given.
Json State(const std::string& name, const std::string& clip, bool loop, bool backToRun) {
    Json s = Json::Object();
    s.Set("name", name).Set("clip", clip).Set("speed", 1).Set("loop", loop);
    // Used for the attacks, which do not loop: exit time 1 lets the slash play out before it
    // blends into Run. The looping states get no transition and stay until something else changes
    // the state.
    if (backToRun) {
        Json t = Json::Object();
        t.Set("destination", "Run").Set("hasExitTime", true).Set("exitTime", 1).Set("duration", 0.25);
        s.Set("transitions", Json(Json::Array{t}));
    }
    return s;
}

} // namespace

std::vector<NamedAsset> RunnerClips() {
    using Arms = std::vector<std::pair<std::string, std::vector<V3>>>;
    std::vector<NamedAsset> clips;
    clips.push_back({"RunnerStand", Stand().ToJson()});
    clips.push_back({"RunnerRun", Run().ToJson()});
    // Base set: inward slashes; additional set: backhands and a double cut, so cuts in a row differ.
    clips.push_back(
        {"RunnerAttackL", Attack(Arms{{"ArmL", {{-20, 0, -60}, {-30, 0, -110}, {-85, 0, -20}, {-40, 0, -10}}}},
                                 {10, 30, 0}, {10, -30, 0})
                              .ToJson()});
    // Both arms go overhead, to -170 about X, and chop down while the spine bends from -10 to 25.
    clips.push_back(
        {"RunnerAttackC", Attack(Arms{{"ArmR", {{-60, 0, 10}, {-170, 0, 10}, {-70, 0, 0}, {-30, 0, 10}}},
                                      {"ArmL", {{-60, 0, -10}, {-170, 0, -10}, {-70, 0, 0}, {-30, 0, -10}}}},
                                 {-10, 0, 0}, {25, 0, 0})
                              .ToJson()});
    // Mirror image of RunnerAttackL: the Y and Z angles change sign and X stays. The L2 and R2
    // pair mirrors the same way, so edit both sides together.
    clips.push_back({"RunnerAttackR", Attack(Arms{{"ArmR", {{-20, 0, 60}, {-30, 0, 110}, {-85, 0, 20}, {-40, 0, 10}}}},
                                             {10, -30, 0}, {10, 30, 0})
                                          .ToJson()});
    clips.push_back(
        {"RunnerAttackL2",
         Attack(Arms{{"ArmL", {{-40, 0, -10}, {-90, 0, 10}, {-20, 0, -105}, {-10, 0, -40}}}}, {10, -25, 0}, {10, 35, 0})
             .ToJson()});
    clips.push_back(
        {"RunnerAttackC2", Attack(Arms{{"ArmL", {{-40, 0, -10}, {-90, 0, 15}, {-15, 0, -100}, {-20, 0, -30}}},
                                       {"ArmR", {{-40, 0, 10}, {-90, 0, -15}, {-15, 0, 100}, {-20, 0, 30}}}},
                                  {15, 0, 0}, {5, 0, 0})
                               .ToJson()});
    clips.push_back(
        {"RunnerAttackR2",
         Attack(Arms{{"ArmR", {{-40, 0, 10}, {-90, 0, -10}, {-20, 0, 105}, {-10, 0, 40}}}}, {10, 25, 0}, {10, -35, 0})
             .ToJson()});
    clips.push_back({"RunnerFury", Fury().ToJson()});
    clips.push_back({"RunnerCutSceneIdle", CutSceneIdle().ToJson()});
    return clips;
}

NamedAsset RunnerController() {
    Json states = Json::List();
    states.Push(State("Stand", "RunnerStand", true, false));
    states.Push(State("Run", "RunnerRun", true, false));
    // For "L" this adds AttackL playing RunnerAttackL and AttackL2 playing RunnerAttackL2, six
    // attack states in all.
    for (const char* side : {"L", "C", "R"}) {
        states.Push(State(std::string("Attack") + side, std::string("RunnerAttack") + side, false, true));
        states.Push(State(std::string("Attack") + side + "2", std::string("RunnerAttack") + side + "2", false, true));
    }
    states.Push(State("Fury", "RunnerFury", true, false));
    states.Push(State("CutSceneIdle", "RunnerCutSceneIdle", true, false));
    Json layer = Json::Object();
    layer.Set("name", "Base Layer").Set("weight", 1).Set("defaultState", "Stand").Set("states", states);
    Json fields = Json::Object();
    fields.Set("layers", Json(Json::Array{layer}));
    Json root = Json::Object();
    root.Set("type", "AnimatorController").Set("fields", fields);
    return {"RunnerController", root};
}

} // namespace runner_content

#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/io/Asset.h"

namespace engine {

// A parameter the state machine's transitions test: "Float", "Int", "Bool" or "Trigger" (a bool
// that a transition using it resets).
struct AnimatorParameter {
    std::string name;
    std::string type = "Float";
    float defaultValue = 0; // numbers; bools and triggers: non-zero is set
    void Fields(FieldVisitor& f) {
        f("name", name);
        f("type", type);
        f("defaultValue", defaultValue);
    }
};

// A test of a parameter: "If" / "IfNot" (bools and triggers), "Greater", "Less", "Equals",
// "NotEqual" (numbers, against threshold).
struct AnimatorCondition {
    std::string parameter;
    std::string mode = "If";
    float threshold = 0;
    void Fields(FieldVisitor& f) {
        f("parameter", parameter);
        f("mode", mode);
        f("threshold", threshold);
    }
};

// A way out of a state: taken when the state passes exitTime (normalised; each pass for a looping
// state with exitTime < 1) if hasExitTime, and every condition holds. The cross-fade lasts
// `duration` × the destination state's length (seconds when fixedDuration) and starts the
// destination at `offset` (normalised).
struct AnimatorTransition {
    std::string destination;
    bool hasExitTime = true;
    float exitTime = 1;
    float duration = 0.1f;
    bool fixedDuration = false;
    float offset = 0;
    std::vector<AnimatorCondition> conditions;
    void Fields(FieldVisitor& f) {
        f("destination", destination);
        f("hasExitTime", hasExitTime);
        f("exitTime", exitTime);
        f("duration", duration);
        f("fixedDuration", fixedDuration);
        f("offset", offset);
        f("conditions", conditions);
    }
};

// One state of a layer: a clip played at a speed, looping or holding its last frame.
struct AnimatorState {
    std::string name;
    AssetRef<AnimationClip> clip;
    float speed = 1;
    bool loop = true;
    std::vector<AnimatorTransition> transitions;
    void Fields(FieldVisitor& f) {
        f("name", name);
        f("clip", clip);
        f("speed", speed);
        f("loop", loop);
        f("transitions", transitions);
    }
};

// A layer of states. Layer 0 is the base pose; each higher layer is blended over the layers below
// by its weight, on the transforms its clips animate.
struct AnimatorLayer {
    std::string name = "Base Layer";
    float weight = 1;
    std::string defaultState; // "" means the first state
    std::vector<AnimatorState> states;
    void Fields(FieldVisitor& f) {
        f("name", name);
        f("weight", weight);
        f("defaultState", defaultState);
        f("states", states);
    }
};

// The state machine definition an Animator plays (an "AnimatorController" asset). States are
// entered by code (Animator::Play, Animator::CrossFade) by the hash of their name.
class AnimatorController : public Asset {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    void Fields(FieldVisitor& f) override {
        f("parameters", parameters);
        f("layers", layers);
    }
    void Validate(ValidationContext& context) override;

    // Index of the state with the short-name hash (or full-path hash "Layer.State") on a layer, or -1.
    int FindState(int layer, int32_t hash) const;
    int DefaultState(int layer) const;
    // Index of the state named so on a layer, or -1.
    int FindStateByName(int layer, const std::string& name) const;
    int FindParameter(int32_t hash) const;
};

} // namespace engine

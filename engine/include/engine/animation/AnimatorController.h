#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/io/Asset.h"

namespace engine {

// One state of a layer: a clip played at a speed, looping or holding its last frame.
struct AnimatorState {
    std::string name;
    AssetRef<AnimationClip> clip;
    float speed = 1;
    bool loop = true;
    void Fields(FieldVisitor& f) {
        f("name", name);
        f("clip", clip);
        f("speed", speed);
        f("loop", loop);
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
    std::vector<AnimatorLayer> layers;

    void Fields(FieldVisitor& f) override { f("layers", layers); }
    void Validate(ValidationContext& context) override;

    // Index of the state with the short-name hash (or full-path hash "Layer.State") on a layer, or -1.
    int FindState(int layer, int32_t hash) const;
    int DefaultState(int layer) const;
};

} // namespace engine

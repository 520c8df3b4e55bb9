#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorStateInfo.h"
#include "engine/core/Component.h"
#include "engine/io/FieldVisitor.h"

namespace engine {

// A clip to blend in from outside the state machine (a timeline's animation track).
struct AnimationClipSample {
    std::shared_ptr<const AnimationClip> clip;
    float time = 0;   // seconds into the clip (already wrapped or clamped by the caller)
    float weight = 1; // 0..1
    // Events: those the clip's playhead passed from eventsFrom to eventsTo (unwrapped seconds,
    // counting loops when loop is set) fire after the pose is written.
    bool fireEvents = false;
    bool eventsInclusive = false; // an event exactly at eventsFrom fires (the clip just started)
    bool loop = false;
    float eventsFrom = 0;
    float eventsTo = 0;
};

// Plays an AnimatorController on the transforms below its object. Each frame the AnimationSystem
// advances every layer's state (and cross-fade), samples the clips, blends the poses and writes
// the local position, rotation and scale of the animated transforms; clip events call methods on
// the components of this object.
//
// States are named by hash (StringToHash). Play and CrossFade take layer -1 to mean "the first
// layer that has the state". A state id the controller lacks logs a warning naming the object and
// the current state is kept.
class Animator : public Component {
public:
    static constexpr std::string_view RegisteredName = "Animator";
    AssetRef<AnimatorController> controller;
    float speed = 1;

    // One stable 32-bit hash of a name (FNV-1a), the same on every platform and run.
    static int32_t StringToHash(std::string_view name);

    // Starts a state at once, cancelling a cross-fade on the layer. normalizedTime < 0 (the
    // default) starts from the beginning unless the state is already playing, which then goes on.
    void Play(int32_t stateHash, int layer = -1, float normalizedTime = -1.0f);
    // Blends from what the layer shows now to the state over normalizedTransitionDuration × the
    // target state's length; the target starts at normalizedTimeOffset. A cross-fade to the state
    // the layer is already fading to is ignored.
    void CrossFade(int32_t stateHash, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = 0.0f);
    // By state name (hashed on each call; keep the hash where a state is entered often).
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = -1.0f) {
        Play(StringToHash(stateName), layer, normalizedTime);
    }
    void CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = 0.0f) {
        CrossFade(StringToHash(stateName), normalizedTransitionDuration, layer, normalizedTimeOffset);
    }
    // Same with a transition length in seconds.
    void CrossFadeInFixedTime(int32_t stateHash, float transitionSeconds, int layer = -1,
                              float normalizedTimeOffset = 0.0f);

    // Parameters the controller's transitions test, by StringToHash of their name (or the name).
    // A trigger stays set until a transition that tests it is taken (or ResetTrigger).
    void SetFloat(int32_t id, float value);
    float GetFloat(int32_t id) const;
    void SetInteger(int32_t id, int32_t value);
    int32_t GetInteger(int32_t id) const;
    void SetBool(int32_t id, bool value);
    bool GetBool(int32_t id) const;
    void SetTrigger(int32_t id);
    void ResetTrigger(int32_t id);
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    void SetInteger(std::string_view name, int32_t value) { SetInteger(StringToHash(name), value); }
    int32_t GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }

    // During a cross-fade the current state is the one being left; the next one is the target.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    // 0..1 progress of the layer's cross-fade (0 when none).
    float GetTransitionWeight(int layer) const;
    bool HasState(int layer, int32_t stateHash) const;
    int LayerCount() const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    // Advances the state machine by dt × speed and writes the pose (the AnimationSystem calls it
    // each frame; tests and tools may call it directly).
    void Update(float dt);
    // Forgets the bound transforms and the resolved clips: call after changing the hierarchy.
    void Rebind();

    // ---- external control (timeline animation tracks) ----
    // While a driver holds the animator its state machine stands still and the driver's clips are
    // blended over the last pose. Hand it back with EndExternalControl.
    void BeginExternalControl(const void* driver);
    void EndExternalControl(const void* driver);
    bool IsExternallyControlled() const;
    // Samples the clips and blends them, by their weights, over the transforms' current pose.
    void ApplyExternalClips(const std::vector<AnimationClipSample>& clips);

    Animator();
    ~Animator() override;

    void Fields(FieldVisitor& f) override {
        f("controller", controller);
        f("speed", speed);
    }
    void Enabled() override;
    void Disabled() override;

    // The run-time state (internal to the animation module).
    struct Runtime;

private:
    Runtime& State() const;
    bool EnsureReady() const;
    void StartCrossFade(int32_t stateHash, float seconds, bool normalized, float normalizedDuration, int layer,
                        float offset);
    int ResolveLayer(int32_t stateHash, int layer, const char* call) const;
    int ParameterIndex(int32_t id, const char* call) const;
    void DispatchEvents();
    mutable std::unique_ptr<Runtime> rt_;
};

} // namespace engine

/*
 * Runs an animator's state machine and turns clips into transform values. Calls such as Play and
 * CrossFade only change the playback records of a layer; Update later advances them, samples clips
 * into poses, blends the layers and writes the result, and events run last. Nearly everything goes
 * through one lazily made Runtime, where transforms, paths and pose entries share one index.
 * EnsureReady rebuilds the layer state when the controller changes, so methods call it before
 * touching layers or parameters. While a driver holds the animator, ApplyExternalClips writes the
 * pose instead of Update. The AnimationSystem at the end calls Update on its listed animators.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "animation/Pose.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/core/Check.h"
#include "engine/core/Engine.h"

namespace engine {

using anim::Pose;

// The byte is XORed in before the multiply, and unsigned arithmetic wraps, so the result is
// defined on overflow. The cast to uint8_t keeps bytes above 127 from being sign extended where
// char is signed, which would change the hash between platforms. An empty name gives the start
// value, not 0.
int32_t Animator::StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int32_t>(h);
}

// Accepts the short name ("Run") or the full path ("Base Layer.Run"). An invalid info has both
// hashes at 0, so valid is tested to keep it from matching a name that happens to hash to 0.
bool AnimatorStateInfo::IsName(std::string_view name) const {
    const int32_t h = Animator::StringToHash(name);
    return valid && (h == shortNameHash || h == fullPathHash);
}

// The animator's state, named (not file-local) because Animator::Runtime holds it.
namespace animator_runtime {

// Ties a clip to this animator's transforms. targets runs parallel to clip->curves, and its
// numbers index Runtime::targets, so a binding is void once those lists are cleared; Rebind
// therefore clears both together.
struct ClipBinding {
    std::shared_ptr<const AnimationClip> clip;
    std::vector<int> targets; // per curve: index of the bound transform, -1 when missing
};

struct Playback {
    int state = -1;
    float time = 0;    // seconds into the clip, counting passes (not wrapped)
    bool fresh = true; // an event at exactly `time` still fires on the next advance
};

// Playback of one layer. next, duration and elapsed mean something only while transition is set.
// duration is in seconds, and elapsed grows by the frame time scaled by the animator's speed.
struct LayerRuntime {
    Playback current;
    Playback next;
    bool transition = false;
    bool fromSnapshot = false; // the cross-fade leaves a frozen pose (an interrupted cross-fade)
    float duration = 0;
    float elapsed = 0;
    float weight = 1;
    Pose last;     // the layer's pose of the last update
    Pose snapshot; // source of an interrupted cross-fade
};

struct PendingEvent {
    std::string method;
    std::string argument;
};

} // namespace animator_runtime
using namespace animator_runtime;

// targets, paths and the arrays of rest are parallel: entry i of each describes the same
// transform. They only grow until Rebind, because clip bindings and poses refer to entries by
// index. a, b and final are work poses kept between frames so their storage can be reused.
struct Animator::Runtime {
    bool bound = false;
    std::shared_ptr<AnimatorController> controller;
    std::vector<Ref<SceneObject>> targets;
    std::vector<std::string> paths;
    Pose rest;
    std::vector<ClipBinding> clips;
    std::vector<std::vector<std::shared_ptr<const AnimationClip>>> stateClips; // per layer, per state
    std::vector<LayerRuntime> layers;
    std::vector<const void*> drivers;
    std::vector<PendingEvent> events;
    ReportOnce reports; // a clip's missing path, an event without a receiver
    Pose a, b, final;
    Pose handBack;                     // the pose a driver left when it handed the animator back
    bool handedBack = false;           // until the next update: a cross-fade starts from handBack
    std::vector<uint8_t> externalMask; // the parts the driver wrote last
    std::vector<float> parameters;     // by the controller's parameter index
};

Animator::Animator() = default;
Animator::~Animator() = default;

// Made on first use, also from const getters, which is why rt_ is mutable. Code that goes on to
// use rt_ directly relies on State or EnsureReady having run first.
Animator::Runtime& Animator::State() const {
    if (!rt_) rt_ = std::make_unique<Runtime>();
    return *rt_;
}

namespace {

// Returns the index for a path, adding the transform on first sight. Its position, rotation and
// scale at that moment become the rest pose, which stands in for whatever a clip does not key. The
// rest mask is 0, so the rest pose alone writes nothing.
int TargetFor(Animator::Runtime& rt, SceneObject& owner, const std::string& path, const std::string& clipName) {
    for (size_t i = 0; i < rt.paths.size(); ++i)
        if (rt.paths[i] == path) return rt.targets[i] ? static_cast<int>(i) : -1;
    SceneObject* o = path.empty() ? &owner : owner.Find(path);
    if (!o) {
        rt.reports.Warning("Animator " + Quoted(owner),
                           "clip '" + clipName + "' animates '" + path + "', which '" + owner.Name() +
                               "' lacks; the curve is ignored",
                           "path\n" + clipName + "\n" + path);
        return -1;
    }
    rt.paths.push_back(path);
    rt.targets.emplace_back(o);
    rt.rest.position.push_back(o->LocalPosition());
    rt.rest.rotation.push_back(o->LocalRotation());
    rt.rest.scale.push_back(o->LocalScale());
    rt.rest.mask.push_back(0);
    return static_cast<int>(rt.targets.size()) - 1;
}

// Finds or builds the binding of a clip. The pointer refers into rt.clips, so it holds only until
// another clip is bound; callers use it at once or bind all their clips beforehand. A path that
// was missing stays -1 in the cached binding, so an object added later is picked up only after
// Rebind.
const ClipBinding* BindingFor(Animator::Runtime& rt, SceneObject& owner,
                              const std::shared_ptr<const AnimationClip>& clip) {
    if (!clip) return nullptr;
    for (auto& b : rt.clips)
        if (b.clip == clip) return &b;
    ClipBinding b;
    b.clip = clip;
    // A missing path is reported once per clip (TargetFor).
    for (const auto& curve : clip->curves) {
        int t = -1;
        bool known = false;
        // Clips that animate the same path share one index, which lets their poses be blended
        // entry by entry.
        for (size_t i = 0; i < rt.paths.size(); ++i)
            if (rt.paths[i] == curve.path) {
                t = static_cast<int>(i);
                known = true;
            }
        if (!known) t = TargetFor(rt, owner, curve.path, clip->Name());
        b.targets.push_back(t);
    }
    rt.clips.push_back(std::move(b));
    return &rt.clips.back();
}

// Maps a running time into the clip. With length 2, a looping time of 4.5 gives 0.5 and -0.5 gives
// 1.5, while a clip that does not loop gives 2 and 0. A zero length returns early because fmod by
// 0 is not a number.
float WrapTime(float time, float length, bool loop) {
    if (length <= 0) return 0;
    if (!loop) return std::clamp(time, 0.0f, length);
    float t = std::fmod(time, length);
    if (t < 0) t += length;
    return t;
}

// Writes only the parts a curve has keys for and marks them in the mask; the others keep what the
// pose held before. The pose must already be sized for the clip's transforms, since a target
// beyond its end is skipped.
void SampleInto(Pose& pose, const ClipBinding& b, float time) {
    const AnimationClip& clip = *b.clip;
    for (size_t c = 0; c < clip.curves.size(); ++c) {
        const int t = b.targets[c];
        if (t < 0 || static_cast<size_t>(t) >= pose.Size()) continue;
        const auto& curve = clip.curves[c];
        const size_t i = static_cast<size_t>(t);
        if (!curve.position.empty()) {
            pose.position[i] = AnimationClip::Sample(curve.position, time);
            pose.mask[i] |= anim::kPosition;
        }
        if (!curve.rotation.empty()) {
            pose.rotation[i] = AnimationClip::Sample(curve.rotation, time);
            pose.mask[i] |= anim::kRotation;
        }
        if (!curve.scale.empty()) {
            pose.scale[i] = AnimationClip::Sample(curve.scale, time);
            pose.mask[i] |= anim::kScale;
        }
    }
}

// Events whose time the playhead passes going from prev to cur (cur > prev), once per pass.
void CollectEvents(const AnimationClip& clip, bool loop, float prev, float cur, bool inclusive,
                   std::vector<PendingEvent>& out) {
    if (clip.events.empty()) return;
    const float length = clip.Length();
    // The range leaves out prev and includes cur, so an event exactly on a frame boundary fires in
    // one of the two frames and not in both. inclusive adds prev for a clip that has just started.
    auto passes = [&](float t) { return (t > prev || (inclusive && t == prev)) && t <= cur; };
    if (!loop || length <= 0) {
        for (const auto& e : clip.events)
            if (passes(e.time)) out.push_back({e.functionName, e.stringParameter});
        return;
    }
    // Each pass shifts the event times by whole lengths. With length 2, an event at 0.5, prev 1.8
    // and cur 2.6, passes 0 and 1 are tried: 0.5 lies before prev, 2.5 fires.
    const double first = std::floor(static_cast<double>(prev) / length);
    double last = std::floor(static_cast<double>(cur) / length);
    last = std::min(last, first + 64); // a huge frame never floods the log with one event
    for (double k = first; k <= last; ++k) {
        for (const auto& e : clip.events) {
            const float t = static_cast<float>(e.time + k * length);
            if (passes(t)) out.push_back({e.functionName, e.stringParameter});
        }
    }
}

} // namespace

// Returns whether there is a controller to play, rebuilding the layers only when it is a different
// one from last time. A new controller starts in its default states with default parameters, so
// values set and states entered on the old one are lost. Bound transforms and clip bindings are
// kept.
bool Animator::EnsureReady() const {
    Runtime& rt = State();
    AnimatorController* c = controller.Get();
    if (rt.bound && rt.controller.get() == c) return c != nullptr;
    rt.bound = true;
    rt.controller = controller.Shared();
    rt.layers.clear();
    rt.stateClips.clear();
    rt.parameters.clear();
    if (!rt.controller) return false;
    for (const auto& p : rt.controller->parameters) rt.parameters.push_back(p.defaultValue);
    for (size_t l = 0; l < rt.controller->layers.size(); ++l) {
        const auto& layer = rt.controller->layers[l];
        LayerRuntime lr;
        // Layer 0 has nothing beneath it to blend with, so its weight in the asset is ignored.
        lr.weight = l == 0 ? 1.0f : layer.weight;
        lr.current.state = rt.controller->DefaultState(static_cast<int>(l));
        rt.layers.push_back(std::move(lr));
        std::vector<std::shared_ptr<const AnimationClip>> clips;
        for (const auto& s : layer.states) clips.push_back(s.clip.Shared());
        rt.stateClips.push_back(std::move(clips));
    }
    return true;
}

// Drops only what depends on the hierarchy. Layers, playback times and parameters stay, so states
// play on and their clips are bound again at the next update. The rest pose is then taken anew
// from the transforms as they stand at that time.
void Animator::Rebind() {
    if (!rt_) return;
    rt_->targets.clear();
    rt_->paths.clear();
    rt_->rest = Pose{};
    rt_->clips.clear();
}

namespace {
// Gives null for a missing controller or an index out of range, including the -1 of a layer
// without a state, so callers need only test the pointer.
const AnimatorState* StateOf(const Animator::Runtime& rt, int layer, int state) {
    if (!rt.controller || layer < 0 || state < 0) return nullptr;
    const auto& layers = rt.controller->layers;
    if (static_cast<size_t>(layer) >= layers.size()) return nullptr;
    const auto& states = layers[static_cast<size_t>(layer)].states;
    return static_cast<size_t>(state) < states.size() ? &states[static_cast<size_t>(state)] : nullptr;
}
const AnimationClip* ClipOf(const Animator::Runtime& rt, int layer, int state) {
    if (layer < 0 || state < 0 || static_cast<size_t>(layer) >= rt.stateClips.size()) return nullptr;
    const auto& clips = rt.stateClips[static_cast<size_t>(layer)];
    return static_cast<size_t>(state) < clips.size() ? clips[static_cast<size_t>(state)].get() : nullptr;
}
// Stands at 1 second for a missing or empty clip. Callers divide by it to normalise times, so it
// must stay above 0; a state without a clip then reaches an exit time of 1 after one second at
// speed 1.
float ClipLength(const Animator::Runtime& rt, int layer, int state) {
    const AnimationClip* c = ClipOf(rt, layer, state);
    const float len = c ? c->Length() : 0.0f;
    return len > 0 ? len : 1.0f;
}
// Seconds of one pass at the state's speed.
float StateLength(const Animator::Runtime& rt, int layer, int state) {
    const AnimatorState* s = StateOf(rt, layer, state);
    const float sp = s ? std::fabs(s->speed) : 1.0f;
    return ClipLength(rt, layer, state) / (sp > 0 ? sp : 1.0f);
}
std::string StateName(const Animator::Runtime& rt, int layer, int state) {
    const AnimatorState* s = StateOf(rt, layer, state);
    return s ? s->name : std::string("(none)");
}
} // namespace

// Turns the caller's layer into a real index, or -1 after a report. The checks go in this order
// because each needs the one before: a controller, then a layer within range, then the state. A
// negative layer picks the lowest layer that has the state.
int Animator::ResolveLayer(int32_t stateHash, int layer, const char* call) const {
    Runtime& rt = State();
    BW_CHECK_OR(EnsureReady(), -1, *this,
                std::string(call) + " without a controller; nothing plays. Give it a controller first");
    const int count = static_cast<int>(rt.layers.size());
    BW_CHECK_OR(layer < count, -1, *this,
                std::string(call) + " on layer " + std::to_string(layer) + ", but the controller '" +
                    rt.controller->Name() + "' has " + std::to_string(count) + " layers; name one of them or -1");
    int found = -1;
    if (layer < 0) {
        for (int l = 0; l < count && found < 0; ++l)
            if (rt.controller->FindState(l, stateHash) >= 0) found = l;
    } else if (rt.controller->FindState(layer, stateHash) >= 0) {
        found = layer;
    }
    // A search over the layers has no single layer whose state is kept, so the message names that
    // of layer 0.
    const int shown = layer < 0 ? 0 : layer;
    BW_CHECK_OR(found >= 0, -1, *this,
                std::string(call) + ": no state with id " + std::to_string(stateHash) +
                    (layer < 0 ? std::string(" in any layer") : " in layer " + std::to_string(layer)) +
                    " of controller '" + rt.controller->Name() + "'; keeping state '" +
                    (count > 0 ? StateName(rt, shown, rt.layers[static_cast<size_t>(shown)].current.state)
                               : std::string("(none)")) +
                    "'. Name a state of the controller");
    return found;
}

void Animator::Play(int32_t stateHash, int layer, float normalizedTime) {
    const int l = ResolveLayer(stateHash, layer, "Play");
    if (l < 0) return;
    Runtime& rt = State();
    LayerRuntime& lr = rt.layers[static_cast<size_t>(l)];
    const int idx = rt.controller->FindState(l, stateHash);
    // Lets code call Play every frame without restarting the state. During a cross-fade the call
    // goes through even for the state being left, which cancels the fade and starts that state
    // from the beginning.
    if (normalizedTime < 0 && lr.current.state == idx && !lr.transition) return;
    // Playback time is in clip seconds before the state's speed applies, hence ClipLength and not
    // StateLength: 0.5 of a 2 second clip is 1 second at whatever speed.
    lr.current = {idx, std::max(normalizedTime, 0.0f) * ClipLength(rt, l, idx), true};
    lr.transition = false;
    lr.fromSnapshot = false;
}

void Animator::CrossFade(int32_t stateHash, float normalizedTransitionDuration, int layer, float normalizedTimeOffset) {
    StartCrossFade(stateHash, 0, true, normalizedTransitionDuration, layer, normalizedTimeOffset);
}

void Animator::CrossFadeInFixedTime(int32_t stateHash, float transitionSeconds, int layer, float normalizedTimeOffset) {
    StartCrossFade(stateHash, transitionSeconds, false, 0, layer, normalizedTimeOffset);
}

namespace {
// Starts a cross-fade of a layer to a state (or a cut when seconds <= 0).
void BeginTransition(Animator::Runtime& rt, LayerRuntime& lr, int layer, int idx, float seconds, float offset);
} // namespace

void Animator::StartCrossFade(int32_t stateHash, float seconds, bool normalized, float normalizedDuration, int layer,
                              float offset) {
    const int l = ResolveLayer(stateHash, layer, "CrossFade");
    if (l < 0) return;
    Runtime& rt = State();
    LayerRuntime& lr = rt.layers[static_cast<size_t>(l)];
    const int idx = rt.controller->FindState(l, stateHash);
    // Repeating the call each frame must not restart the fade, or it would not get to its end.
    if (lr.transition && lr.next.state == idx) return;
    // StateLength is used here since the fade is measured in playing time: 0.25 of a 2 second clip
    // at speed 2 is 0.25 seconds.
    if (normalized) seconds = normalizedDuration * StateLength(rt, l, idx);
    BeginTransition(rt, lr, l, idx, seconds, offset);
}

namespace {
// Callers must pass a state index that exists on the layer. It only sets up the records; the pose
// changes at the next sampling. An interrupted fade from A to B that now goes to C makes B the
// current state for queries, while the visible pose fades out from the snapshot.
void BeginTransition(Animator::Runtime& rt, LayerRuntime& lr, int layer, int idx, float seconds, float offset) {
    const Playback target{idx, std::max(offset, 0.0f) * ClipLength(rt, layer, idx), true};
    // With no time to fade over, or no state to fade from, the target takes over at once. Past
    // this point duration is above 0.
    if (seconds <= 0 || lr.current.state < 0) {
        lr.current = target;
        lr.transition = false;
        lr.fromSnapshot = false;
        return;
    }
    if (rt.handedBack) {
        // Just handed back by a timeline: fade from the pose it left, not from the state's own.
        lr.snapshot = rt.handBack;
        // Transforms may have been bound since the snapshot was taken, so it is fitted to the
        // present rest pose.
        lr.snapshot.Fit(rt.rest);
        lr.fromSnapshot = true;
        if (lr.transition) lr.current = lr.next;
    } else if (lr.transition) {
        // Interrupted: the pose shown now fades out as it stands.
        lr.snapshot = lr.last;
        lr.snapshot.Fit(rt.rest);
        lr.fromSnapshot = true;
        lr.current = lr.next;
    } else {
        lr.fromSnapshot = false;
    }
    lr.next = target;
    lr.transition = true;
    lr.duration = seconds;
    lr.elapsed = 0;
}

// Whether normalised time passing from prev to cur reaches the exit time (each pass of a loop).
bool PassesExitTime(float prev, float cur, float exitTime, bool loop) {
    // Standing still or playing backwards passes no exit time.
    if (cur <= prev) return false;
    // Compares the number of exit points passed before and after the step. With exitTime 0.75,
    // going from 1.7 to 1.8 gives floor(0.95) = 0 and floor(1.05) = 1, so the second pass exits.
    if (loop && exitTime < 1) return std::floor(cur - exitTime) > std::floor(prev - exitTime);
    // True for the one step that crosses the exit time. If the conditions fail in that step, the
    // transition is not tried again later in this playing of the state.
    return prev < exitTime && exitTime <= cur;
}

// Every condition must hold, and an empty list does. An unknown parameter or an unknown mode
// counts as failed, so such a transition is not taken. Numbers are compared as floats, with Equals
// and NotEqual exact.
bool ConditionsHold(const Animator::Runtime& rt, const AnimatorTransition& t) {
    for (const auto& c : t.conditions) {
        int p = -1;
        for (size_t i = 0; i < rt.controller->parameters.size(); ++i)
            if (rt.controller->parameters[i].name == c.parameter) p = static_cast<int>(i);
        if (p < 0) return false;
        const float v = rt.parameters[static_cast<size_t>(p)];
        bool ok = false;
        if (c.mode == "If") ok = v != 0;
        else if (c.mode == "IfNot") ok = v == 0;
        else if (c.mode == "Greater") ok = v > c.threshold;
        else if (c.mode == "Less") ok = v < c.threshold;
        else if (c.mode == "Equals") ok = v == c.threshold;
        else if (c.mode == "NotEqual") ok = v != c.threshold;
        if (!ok) return false;
    }
    return true;
}

// Takes the first transition of the layer's current state whose exit time and conditions hold.
void CheckTransitions(Animator::Runtime& rt, LayerRuntime& lr, int layer, float prevTime) {
    const AnimatorState* s = StateOf(rt, layer, lr.current.state);
    if (!s || s->transitions.empty()) return;
    const float len = ClipLength(rt, layer, lr.current.state);
    // Both times are divided by the clip's length to match the normalised exitTime, and keep
    // counting passes.
    const float prev = prevTime / len, cur = lr.current.time / len;
    for (const auto& t : s->transitions) {
        if (t.hasExitTime && !PassesExitTime(prev, cur, t.exitTime, s->loop)) continue;
        if (!ConditionsHold(rt, t)) continue;
        const int dest = rt.controller->FindStateByName(layer, t.destination);
        // An unknown destination is passed over before any trigger is reset, so a later transition
        // can still use the trigger.
        if (dest < 0) continue;
        // Triggers the transition used are spent.
        for (const auto& c : t.conditions)
            for (size_t i = 0; i < rt.controller->parameters.size(); ++i)
                if (rt.controller->parameters[i].name == c.parameter && rt.controller->parameters[i].type == "Trigger")
                    rt.parameters[i] = 0;
        // A duration of 0.1 into a state 2 seconds long gives 0.2 seconds, or 0.1 seconds with
        // fixedDuration.
        const float seconds = t.fixedDuration ? t.duration : t.duration * StateLength(rt, layer, dest);
        BeginTransition(rt, lr, layer, dest, seconds, t.offset);
        return;
    }
}
} // namespace

namespace {
AnimatorStateInfo InfoOf(const Animator::Runtime& rt, int layer, const Playback& p) {
    AnimatorStateInfo info;
    const AnimatorState* s = StateOf(rt, layer, p.state);
    if (!s) return info;
    const auto& l = rt.controller->layers[static_cast<size_t>(layer)];
    info.valid = true;
    info.shortNameHash = Animator::StringToHash(s->name);
    info.fullPathHash = Animator::StringToHash(l.name + "." + s->name);
    info.normalizedTime = p.time / ClipLength(rt, layer, p.state);
    info.length = StateLength(rt, layer, p.state);
    info.speed = s->speed;
    info.loop = s->loop;
    return info;
}
} // namespace

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (!EnsureReady() || layer < 0 || static_cast<size_t>(layer) >= rt_->layers.size()) return {};
    return InfoOf(*rt_, layer, rt_->layers[static_cast<size_t>(layer)].current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (!EnsureReady() || layer < 0 || static_cast<size_t>(layer) >= rt_->layers.size()) return {};
    const auto& lr = rt_->layers[static_cast<size_t>(layer)];
    // next still holds its old target after a fade has ended, so it is reported only while one
    // runs.
    return lr.transition ? InfoOf(*rt_, layer, lr.next) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const {
    if (!EnsureReady() || layer < 0 || static_cast<size_t>(layer) >= rt_->layers.size()) return false;
    return rt_->layers[static_cast<size_t>(layer)].transition;
}

float Animator::GetTransitionWeight(int layer) const {
    // This also rules out a bad layer index, so the lookup below needs no check of its own.
    if (!IsInTransition(layer)) return 0;
    const auto& lr = rt_->layers[static_cast<size_t>(layer)];
    return lr.duration > 0 ? std::clamp(lr.elapsed / lr.duration, 0.0f, 1.0f) : 1.0f;
}

bool Animator::HasState(int layer, int32_t stateHash) const {
    return EnsureReady() && rt_->controller->FindState(layer, stateHash) >= 0;
}

int Animator::LayerCount() const { return EnsureReady() ? static_cast<int>(rt_->layers.size()) : 0; }

float Animator::GetLayerWeight(int layer) const {
    if (!EnsureReady() || layer < 0 || static_cast<size_t>(layer) >= rt_->layers.size()) return 0;
    return rt_->layers[static_cast<size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (!EnsureReady() || layer < 0 || static_cast<size_t>(layer) >= rt_->layers.size()) return;
    if (layer == 0) return; // the base layer always weighs 1
    // Changes this animator only, not the shared controller, and is lost when another controller
    // is set.
    rt_->layers[static_cast<size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

namespace {
// Writes only the parts marked in the mask, so transforms and parts that no clip keys stay under
// the control of other code. Objects destroyed since binding are skipped. The pose must not be
// longer than rt.targets, as i indexes both.
void WritePose(const Animator::Runtime& rt, const Pose& pose) {
    for (size_t i = 0; i < pose.Size(); ++i) {
        const uint8_t m = pose.mask[i];
        if (!m) continue;
        SceneObject* o = rt.targets[i].Get();
        if (!o) continue;
        if (m & anim::kPosition) o->SetLocalPosition(pose.position[i]);
        if (m & anim::kRotation) o->SetLocalRotation(pose.rotation[i]);
        if (m & anim::kScale) o->SetLocalScale(pose.scale[i]);
    }
}
} // namespace

// Each layer goes through advance, transition check, sampling and blending before the next one is
// laid over it. A layer of weight 0 is still advanced and its events still fire.
void Animator::Update(float dt) {
    if (!EnsureReady() || IsExternallyControlled()) return;
    Runtime& rt = State();
    // The pose left by a driver serves only cross-fades started before this update; from here on
    // the layers' own poses are current.
    rt.handedBack = false;
    SceneObject& owner = Owner();
    const float adt = dt * speed;

    // Bind every clip the layers show before poses are sized.
    auto clipOf = [&](size_t l, int state) -> const ClipBinding* {
        if (state < 0 || l >= rt.stateClips.size() || static_cast<size_t>(state) >= rt.stateClips[l].size())
            return nullptr;
        return BindingFor(rt, owner, rt.stateClips[l][static_cast<size_t>(state)]);
    };
    for (size_t l = 0; l < rt.layers.size(); ++l) {
        clipOf(l, rt.layers[l].current.state);
        if (rt.layers[l].transition) clipOf(l, rt.layers[l].next.state);
    }

    auto advance = [&](size_t l, Playback& p) {
        const AnimatorState* s = StateOf(rt, static_cast<int>(l), p.state);
        if (!s) return;
        const float prev = p.time;
        // The time is left unwrapped because events and exit times need to see a pass boundary
        // being crossed; wrapping happens when sampling.
        p.time += adt * s->speed;
        const bool inclusive = p.fresh;
        // Cleared on the first advance, so an event at the start time fires once even if that step
        // has dt 0.
        p.fresh = false;
        // Playing backwards fires no events.
        if (const ClipBinding* b = clipOf(l, p.state); b && p.time >= prev)
            CollectEvents(*b->clip, s->loop, prev, p.time, inclusive, rt.events);
    };
    auto sample = [&](size_t l, const Playback& p, Pose& out) {
        // Starting from the rest pose gives unkeyed parts a defined value to blend with. A state
        // without a clip leaves it at that.
        out.ResetTo(rt.rest);
        const AnimatorState* s = StateOf(rt, static_cast<int>(l), p.state);
        const ClipBinding* b = clipOf(l, p.state);
        if (!s || !b) return;
        SampleInto(out, *b, WrapTime(p.time, b->clip->Length(), s->loop));
    };

    rt.final.ResetTo(rt.rest);
    for (size_t l = 0; l < rt.layers.size(); ++l) {
        LayerRuntime& lr = rt.layers[l];
        // After an interrupted fade the frozen snapshot stands for the state being left, which
        // therefore neither moves on nor fires events.
        if (!lr.fromSnapshot) {
            const float prev = lr.current.time;
            advance(l, lr.current);
            // Transitions of the controller wait until a running fade is over; only code can
            // interrupt one.
            if (!lr.transition) {
                CheckTransitions(rt, lr, static_cast<int>(l), prev);
                // A transition taken just now may bring in a clip that was not bound above.
                // Binding it here, before rt.a and rt.b are reset, makes both cover the same
                // transforms.
                if (lr.transition) clipOf(l, lr.next.state);
            }
        }
        float w = 0;
        if (lr.transition) {
            advance(l, lr.next);
            // The absolute value lets a fade finish when the animator runs backwards.
            lr.elapsed += std::fabs(adt);
            w = lr.duration > 0 ? std::min(lr.elapsed / lr.duration, 1.0f) : 1.0f;
        }
        if (lr.fromSnapshot) {
            rt.a = lr.snapshot;
            rt.a.Fit(rt.rest);
        } else {
            sample(l, lr.current, rt.a);
        }
        if (lr.transition) {
            sample(l, lr.next, rt.b);
            anim::CrossBlend(rt.a, rt.b, w);
            if (w >= 1.0f) {
                // The target keeps its time and its cleared fresh flag, so it goes on without a
                // jump or a repeated event.
                lr.current = lr.next;
                lr.transition = false;
                lr.fromSnapshot = false;
            }
        }
        // Kept with any fade already mixed in, so a cross-fade that interrupts this one starts
        // from what the layer showed.
        lr.last = rt.a;
        anim::Overlay(rt.final, rt.a, l == 0 ? 1.0f : lr.weight);
    }
    WritePose(rt, rt.final);
    // Must stay last: a handler may destroy this animator's object, after which nothing here may
    // be used.
    DispatchEvents();
}

void Animator::DispatchEvents() {
    // Events run after the pose is written; a handler may play states or destroy the object.
    Runtime& rt = State();
    if (rt.events.empty()) return;
    std::vector<PendingEvent> events;
    // The list is taken out first, so a handler that causes new events does not change the one
    // being walked.
    events.swap(rt.events);
    Ref<SceneObject> self(&Owner());
    for (const auto& e : events) {
        // Looked up again for each event, since the handler before it may have destroyed the
        // object; the remaining events are then dropped.
        SceneObject* o = self.Get();
        if (!o) break;
        if (o->CallByName(e.method, e.argument) == 0)
            State().reports.Warning(*this, "animation event '" + e.method + "' has no receiver", "event\n" + e.method);
    }
}

// Gives -1 silently without a controller and with a report for an unknown id. A valid result also
// means that rt_ exists, which the setters and getters rely on.
int Animator::ParameterIndex(int32_t id, const char* call) const {
    if (!EnsureReady()) return -1;
    const int p = rt_->controller->FindParameter(id);
    BW_CHECK_OR(p >= 0, -1, *this,
                std::string(call) + ": controller '" + rt_->controller->Name() + "' has no parameter with id " +
                    std::to_string(id) + "; name a parameter of the controller");
    return p;
}

void Animator::SetFloat(int32_t id, float value) {
    if (int p = ParameterIndex(id, "SetFloat"); p >= 0) rt_->parameters[static_cast<size_t>(p)] = value;
}
float Animator::GetFloat(int32_t id) const {
    const int p = ParameterIndex(id, "GetFloat");
    return p >= 0 ? rt_->parameters[static_cast<size_t>(p)] : 0.0f;
}
// All kinds of parameter share one float store, and the declared type is not checked. Integers are
// exact up to 16777216; above that neighbours may merge. Reading a float as an integer drops its
// fraction, so 2.7 reads as 2.
void Animator::SetInteger(int32_t id, int32_t value) { SetFloat(id, static_cast<float>(value)); }
int32_t Animator::GetInteger(int32_t id) const { return static_cast<int32_t>(GetFloat(id)); }
void Animator::SetBool(int32_t id, bool value) { SetFloat(id, value ? 1.0f : 0.0f); }
bool Animator::GetBool(int32_t id) const { return GetFloat(id) != 0; }
void Animator::SetTrigger(int32_t id) { SetFloat(id, 1.0f); }
void Animator::ResetTrigger(int32_t id) { SetFloat(id, 0.0f); }

// The pointer serves only as an identity and is not followed. A driver is listed once, so one
// EndExternalControl releases it however often it began.
void Animator::BeginExternalControl(const void* driver) {
    Runtime& rt = State();
    if (std::find(rt.drivers.begin(), rt.drivers.end(), driver) == rt.drivers.end()) rt.drivers.push_back(driver);
}

void Animator::EndExternalControl(const void* driver) {
    if (!rt_) return;
    const size_t before = rt_->drivers.size();
    std::erase(rt_->drivers, driver);
    // Only the release that empties the list hands the animator back; with another driver still
    // holding it, or none before, there is nothing to record.
    if (before == 0 || !rt_->drivers.empty()) return;
    // Keep the pose as the driver left it, for a cross-fade started before the next update.
    Runtime& rt = *rt_;
    rt.handBack.ResetTo(rt.rest);
    for (size_t i = 0; i < rt.handBack.Size(); ++i) {
        if (SceneObject* o = rt.targets[i].Get()) {
            rt.handBack.position[i] = o->LocalPosition();
            rt.handBack.rotation[i] = o->LocalRotation();
            rt.handBack.scale[i] = o->LocalScale();
            // Limits the recorded pose to the parts the driver last wrote. Transforms bound since
            // then lie beyond its mask and get 0.
            rt.handBack.mask[i] = i < rt.externalMask.size() ? rt.externalMask[i] : 0;
        }
    }
    rt.handedBack = true;
}

bool Animator::IsExternallyControlled() const { return rt_ && !rt_->drivers.empty(); }

// Works without a controller, since it needs only the clips and the hierarchy. Clips are first
// averaged among themselves, then laid over the present transforms.
void Animator::ApplyExternalClips(const std::vector<AnimationClipSample>& clips) {
    Runtime& rt = State();
    SceneObject& owner = Owner();
    // Binding everything first sizes the poses for all clips and keeps the binding pointers below
    // from moving.
    for (const auto& c : clips) BindingFor(rt, owner, c.clip);
    rt.final.ResetTo(rt.rest);
    float total = 0;
    for (const auto& c : clips) {
        const ClipBinding* b = BindingFor(rt, owner, c.clip);
        if (!b || c.weight <= 0) continue;
        rt.b.ResetTo(rt.rest);
        SampleInto(rt.b, *b, c.time);
        total += c.weight;
        // A running average: weights 0.2, 0.3 and 0.5 blend at 1, 0.6 and 0.5, which leaves each
        // clip its own share in a linear blend.
        anim::CrossBlend(rt.final, rt.b, c.weight / total);
    }
    // Without a weighted clip the transforms stay as they are and no events are collected.
    if (total <= 0) return;
    // Blend over the transforms as they stand (the state machine's last pose).
    rt.a.ResetTo(rt.rest);
    for (size_t i = 0; i < rt.a.Size(); ++i) {
        if (!rt.final.mask[i]) continue;
        if (SceneObject* o = rt.targets[i].Get()) {
            rt.a.position[i] = o->LocalPosition();
            rt.a.rotation[i] = o->LocalRotation();
            rt.a.scale[i] = o->LocalScale();
        }
    }
    // A total of 0.4 moves the pose 40 percent of the way to the clips; totals above 1 count as 1.
    anim::Overlay(rt.a, rt.final, std::min(total, 1.0f));
    WritePose(rt, rt.a);
    rt.externalMask = rt.final.mask;
    for (const auto& c : clips)
        if (c.fireEvents && c.clip && c.eventsTo >= c.eventsFrom)
            CollectEvents(*c.clip, c.loop, c.eventsFrom, c.eventsTo, c.eventsInclusive, rt.events);
    DispatchEvents();
}

void Animator::Enabled() {
    Engine* e = Engine::TryCurrent();
    AnimationSystem* sys = e ? e->FindSystem<AnimationSystem>() : nullptr;
    BW_CHECK(sys != nullptr, *this,
             "the engine has no AnimationSystem, so nothing advances it; assemble the engine with the animation "
             "module");
    sys->Add(*this);
}

// Unlike in Enabled, a missing engine or system is accepted, as there is then no list to leave.
void Animator::Disabled() {
    Engine* e = Engine::TryCurrent();
    if (AnimationSystem* sys = e ? e->FindSystem<AnimationSystem>() : nullptr) sys->Remove(*this);
}

// ---- system ----

void AnimationSystem::Add(Animator& animator) {
    Ref<Animator> r(&animator);
    // A second entry would advance the animator twice a frame.
    if (std::find(animators_.begin(), animators_.end(), r) == animators_.end()) animators_.push_back(r);
}

void AnimationSystem::Remove(Animator& animator) { std::erase(animators_, Ref<Animator>(&animator)); }

void AnimationSystem::Run(FramePhase, float dt) {
    std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
    // Events may enable or disable animators: walk a copy.
    const std::vector<Ref<Animator>> list = animators_;
    for (const auto& r : list) {
        Animator* a = r.Get();
        // Checked at its turn because events of an earlier animator may have destroyed or disabled
        // this one. Animators added during the walk wait for the next frame.
        if (a && a->IsActiveAndEnabled()) a->Update(dt);
    }
}

} // namespace engine

/*
 * Applies a timeline's tracks to the objects they are bound to. MakeTrackRuntime picks a runtime
 * by track type, and the director then calls Start once, Evaluate for each step and Release when
 * it pauses, stops or loses the binding. Evaluate mostly looks at the end of the range to find the
 * active clips; signals use the whole range to find the markers passed. Runtimes that take control
 * of an object remember it, so that Release can give it back. Signal receivers and clip behaviours
 * are foreign code that may stop or destroy the director, so those loops check before each call.
 */
#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/camerarig/CameraBrain.h"
#include "engine/camerarig/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/timeline/PlayableDirector.h"
#include "timeline/BuiltinClips.h"
#include "timeline/TrackRuntime.h"

namespace engine::timeline {

namespace {

// An object of a scene by path: a root's name, then its descendants ("Cameras/Boss").
SceneObject* FindInScene(const Scene& scene, const std::string& path) {
    // For "Cameras/Boss" the root is "Cameras" and the rest "Boss". Without a slash, substr takes
    // the whole path as the root's name.
    const size_t slash = path.find('/');
    const std::string root = path.substr(0, slash);
    for (SceneObject* r : scene.RootObjects()) {
        if (r->IsDestroyed() || r->Name() != root) continue;
        if (slash == std::string::npos) return r;
        // Several roots may share a name, so a failed search goes on with the next one.
        if (SceneObject* found = r->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// Timeline time to clip time. A clip with start 2, timeScale 2 and clipIn 0.5 is at (3 - 2) * 2 +
// 0.5 = 2.5 when the playhead is at 3.
double LocalTime(const TimelineClip& c, double t) { return (t - c.start) * c.timeScale + c.clipIn; }

// ---- activation ----
class ActivationTrack final : public TrackRuntime {
public:
    using TrackRuntime::TrackRuntime;
    // The cast relies on the type's resolveBinding having returned a SceneObject; the other
    // built-in runtimes rely on theirs in the same way.
    void Evaluate(PlayableDirector&, Object& bound, const EvalRange& r) override {
        auto& o = static_cast<SceneObject&>(bound);
        // The state is saved before the first SetActive below, so that Revert restores what was
        // there before the track touched the object.
        if (!target_) {
            target_ = Ref<SceneObject>(&o);
            initial_ = o.ActiveSelf();
        }
        bool active = false;
        for (const auto& c : track_.clips) active = active || Active(c, r.to, r.atEnd);
        if (o.ActiveSelf() != active) o.SetActive(active);
    }
    // A pause leaves the object as it is; a stop applies the post-playback state. A track that was
    // never evaluated has no target and changes nothing.
    void Release(bool stopping) override {
        if (!stopping) return;
        SceneObject* o = target_.Get();
        if (!o) return;
        switch (track_.postPlaybackState) {
        case PostPlaybackState::Active: o->SetActive(true); break;
        case PostPlaybackState::Inactive: o->SetActive(false); break;
        case PostPlaybackState::Revert: o->SetActive(initial_); break;
        case PostPlaybackState::LeaveAsIs: break;
        }
        // Without a target a second Release does nothing.
        target_.Reset();
    }

private:
    Ref<SceneObject> target_;
    bool initial_ = true;
};

// ---- animation ----
class AnimationTrack final : public TrackRuntime {
public:
    using TrackRuntime::TrackRuntime;
    // Collects a sample for each active clip and hands them to the animator together, so
    // overlapping clips are blended in one call.
    void Evaluate(PlayableDirector&, Object& bound, const EvalRange& r) override {
        auto& animator = static_cast<Animator&>(bound);
        // The binding changed: give the old animator back before driving the new one.
        if (held_.Get() && held_.Get() != &animator) Release(false);
        samples_.clear();
        for (size_t i = 0; i < track_.clips.size(); ++i) {
            const TimelineClip& c = track_.clips[i];
            if (!Active(c, r.to, r.atEnd)) continue;
            auto* data = dynamic_cast<AnimationClipAsset*>(c.asset.get());
            std::shared_ptr<const AnimationClip> clip = data ? data->clip.Shared() : nullptr;
            if (!clip) continue;
            const float len = clip->Length();
            // raw keeps counting past the clip's length, which the event range needs, while t is
            // the time of the pose. With length 2 and raw 5, a looping clip is posed at 1, any
            // other at 2.
            const double raw = LocalTime(c, r.to);
            double t = raw;
            if (len > 0)
                t = clip->loop ? std::fmod(std::max(t, 0.0), static_cast<double>(len))
                               : std::clamp(t, 0.0, static_cast<double>(len));
            AnimationClipSample sample{clip, static_cast<float>(t), c.WeightAt(r.to)};
            // Clip events fire as the playhead passes them while playing; a clip just entered fires
            // those at its entry time too.
            if (lastLocal_.size() < track_.clips.size()) lastLocal_.resize(track_.clips.size(), -1.0);
            if (r.playing) {
                // Entered means the clip was inactive at the last evaluation, or its time went
                // backwards after a loop or a jump. Continuing from the old time would then give a
                // reversed range.
                const bool entered = lastLocal_[i] < 0 || raw < lastLocal_[i];
                sample.fireEvents = true;
                sample.eventsInclusive = entered;
                sample.loop = clip->loop;
                // On entry the range reaches back one step, but not before clipIn: with clipIn 0,
                // raw 0.05 and dt 0.1 at timeScale 1 it starts at 0. Otherwise it goes on from the
                // last time.
                sample.eventsFrom =
                    static_cast<float>(entered ? std::max(c.clipIn, raw - r.dt * c.timeScale) : lastLocal_[i]);
                // A looping clip keeps unwrapped times, so a range such as 1.9 to 2.1 can cross
                // the end of a clip of length 2.
                sample.eventsTo = static_cast<float>(clip->loop ? raw : std::min(raw, static_cast<double>(len)));
                // Both ends stop at the length. A clip of length 2 going from 2.3 to 2.5 gets the
                // empty range 2 to 2, so its last events do not repeat.
                if (!clip->loop) sample.eventsFrom = std::min(sample.eventsFrom, static_cast<float>(len));
                lastLocal_[i] = raw;
            }
            samples_.push_back(std::move(sample));
        }
        // Forget the clips the playhead is outside of, so that coming back counts as entering.
        for (size_t i = 0; i < lastLocal_.size() && i < track_.clips.size(); ++i)
            if (!Active(track_.clips[i], r.to, r.atEnd)) lastLocal_[i] = -1;
        // In a gap between clips the animator gets its control back.
        if (samples_.empty()) {
            Release(false);
            return;
        }
        // A hand-made Evaluate applies the pose without taking control, so there is nothing to
        // release later.
        if (r.playing) {
            animator.BeginExternalControl(this);
            held_ = Ref<Animator>(&animator);
        }
        animator.ApplyExternalClips(samples_);
    }
    // Stopping and pausing are alike here. Control is ended with the same key, this, that began
    // it, and an animator destroyed meanwhile is skipped.
    void Release(bool) override {
        if (Animator* a = held_.Get()) a->EndExternalControl(this);
        held_.Reset();
    }

private:
    std::vector<double> lastLocal_; // per clip: local time of the last playing evaluation, -1 outside
    Ref<Animator> held_;
    std::vector<AnimationClipSample> samples_;
};

// ---- transform ----
class TransformTrack final : public TrackRuntime {
public:
    using TrackRuntime::TrackRuntime;
    // Each active clip blends from the object's current values, in list order: if one clip sets x
    // to 0 at weight 1, a later one with x 10 at weight 0.5 makes it 5. Nothing is restored on
    // Release.
    void Evaluate(PlayableDirector&, Object& bound, const EvalRange& r) override {
        auto& o = static_cast<SceneObject&>(bound);
        for (const auto& c : track_.clips) {
            if (!Active(c, r.to, r.atEnd)) continue;
            auto* data = dynamic_cast<TransformClipAsset*>(c.asset.get());
            if (!data) continue;
            const float t = static_cast<float>(LocalTime(c, r.to));
            const float w = c.WeightAt(r.to);
            // A channel without keys is left alone, so a clip can move an object without touching
            // its rotation or scale.
            if (!data->position.empty())
                o.SetLocalPosition(glm::mix(o.LocalPosition(), AnimationClip::Sample(data->position, t), w));
            if (!data->rotation.empty())
                o.SetLocalRotation(
                    glm::normalize(glm::slerp(o.LocalRotation(), AnimationClip::Sample(data->rotation, t), w)));
            if (!data->scale.empty())
                o.SetLocalScale(glm::mix(o.LocalScale(), AnimationClip::Sample(data->scale, t), w));
        }
    }
};

// ---- signal ----
void Deliver(PlayableDirector& director, const std::string& trackName, Object& bound, const TimelineMarker& m,
             ReportOnce& reports) {
    // The last dot splits type from method: "Door.Open" calls Open on a component of type Door,
    // plain "Open" names no type.
    std::string type, method = m.method;
    if (auto dot = m.method.rfind('.'); dot != std::string::npos) {
        type = m.method.substr(0, dot);
        method = m.method.substr(dot + 1);
    }
    SceneObject* object = dynamic_cast<SceneObject*>(&bound);
    Component* component = dynamic_cast<Component*>(&bound);
    // A bound component stands for its owner when a type is named, so the signal can reach the
    // component's siblings.
    if (!object && component) object = &component->Owner();
    if (!object) return;
    // Calls the method if the component lists it, and tells whether it did.
    auto callOn = [&](Component& c) {
        MethodList list;
        c.Methods(list);
        if (auto* call = list.Find(method)) {
            (*call)(m.argument);
            return true;
        }
        return false;
    };
    bool handled = false;
    if (!type.empty()) {
        Ref<SceneObject> keep(object);
        for (const auto& c : object->Components()) {
            if (!keep) break;
            // The first live component of the type that has the method takes the signal; one
            // without the method does not end the search.
            if (!c->IsDestroyed() && c->TypeName() == type && callOn(*c)) {
                handled = true;
                break;
            }
        }
    } else if (component && !dynamic_cast<SceneObject*>(&bound)) {
        // With no type named, a track bound to a component asks that component alone.
        handled = callOn(*component);
    } else {
        // On a scene object the call counts as handled when at least one receiver took it.
        handled = object->CallByName(method, m.argument) > 0;
    }
    if (!handled)
        reports.Warning(
            director, "signal '" + m.method + "' of track '" + trackName + "' found no receiver on " + Quoted(*object),
            "signal\n" + m.method + "\n" + object->Path());
}

class SignalTrack final : public TrackRuntime {
public:
    using TrackRuntime::TrackRuntime;
    void Evaluate(PlayableDirector& director, Object& bound, const EvalRange& r) override {
        // Scrubbing by hand must not trigger game logic.
        if (!r.playing) return;
        Ref<PlayableDirector> self(&director);
        auto fire = [&](double from, double to, bool inclusive) {
            for (const auto& m : track_.markers) {
                // Checked before every marker, since the previous receiver may have paused,
                // stopped or destroyed the director. self is tested before director is used.
                if (!self || tornDown || !director.IsPlaying()) return;
                // The start is excluded and the end included, so consecutive steps do not share a
                // marker: one at 1.0 fires in the step 0.9 to 1.0 and not again in 1.0 to 1.1.
                if ((m.time > from || (inclusive && m.time == from)) && m.time <= to)
                    Deliver(director, track_.name, bound, m, reports);
            }
        };
        // A step from 9.9 to 0.2 in a timeline of 10 fires the markers after 9.9 up to 10, then
        // those from 0 to 0.2. The second part includes 0, which the first did not cover.
        if (r.wrapped) {
            fire(r.from, r.duration, r.inclusiveStart);
            fire(0, r.to, true);
        } else {
            fire(r.from, r.to, r.inclusiveStart);
        }
    }
};

// ---- camera ----
class CameraTrack final : public TrackRuntime {
public:
    using TrackRuntime::TrackRuntime;
    // Overrides the brain's camera with the active clip's, or with a blend of two while clips
    // overlap.
    void Evaluate(PlayableDirector& director, Object& bound, const EvalRange& r) override {
        auto& brain = static_cast<CameraBrain&>(bound);
        if (brain_.Get() && brain_.Get() != &brain) Release(false);
        const TimelineClip* a = nullptr;
        const TimelineClip* b = nullptr;
        for (const auto& c : track_.clips) {
            if (!Active(c, r.to, r.atEnd)) continue;
            // Keeps the last two active clips in list order: a is the one blended from, b the one
            // blended to. With a single active clip a stays null.
            a = b;
            b = &c;
        }
        if (!b) {
            Release(false);
            return;
        }
        VirtualCamera* camB = CameraOf(director, *b);
        VirtualCamera* camA = a ? CameraOf(director, *a) : nullptr;
        if (!camB) return;
        brain_ = Ref<CameraBrain>(&brain);
        // The weight is that of the later clip, so its fade-in drives the blend.
        brain.SetCameraOverride(this, camA, camB, b->WeightAt(r.to));
    }
    void Release(bool) override {
        if (CameraBrain* br = brain_.Get()) br->ClearCameraOverride(this);
        brain_.Reset();
    }

private:
    // Looks for an exposed reference first, then in the director's own scene, then in the other
    // loaded scenes, and takes the first match. A clip without a name gives null without a
    // warning.
    VirtualCamera* CameraOf(PlayableDirector& director, const TimelineClip& c) {
        auto* data = dynamic_cast<CameraClipAsset*>(c.asset.get());
        if (!data || data->virtualCamera.empty()) return nullptr;
        Object* found = director.GetReferenceValue(data->virtualCamera);
        if (!found) {
            Engine& e = Engine::Current();
            if (Scene* s = director.Owner().OwnerScene()) found = FindInScene(*s, data->virtualCamera);
            for (size_t i = 0; !found && i < e.Scenes().SceneCount(); ++i)
                found = FindInScene(*e.Scenes().SceneAt(i), data->virtualCamera);
        }
        // ResolveAs returns an Object, so the cast goes through Component to reach VirtualCamera.
        // A null found passes through as null.
        auto* cam =
            static_cast<VirtualCamera*>(dynamic_cast<Component*>(TimelineTrackTypes::ResolveAs<VirtualCamera>(found)));
        if (!cam)
            reports.Warning(
                director,
                [&] {
                    return "camera track '" + track_.name + "' names the virtual camera '" + data->virtualCamera +
                           "', which is not found";
                },
                "camera\n" + data->virtualCamera);
        return cam;
    }
    Ref<CameraBrain> brain_;
};

// ---- custom tracks: clip behaviours ----
class BehaviourTrack final : public TrackRuntime {
public:
    using TrackRuntime::TrackRuntime;
    // All playables are created before the first OnGraphStart, so a behaviour can count on the
    // others existing. A clip without an asset still gets an instance, with no playable.
    void Start(TimelineGraph& graph, SceneObject& owner) override {
        for (const auto& c : track_.clips)
            instances_.emplace_back(c, c.asset ? c.asset->CreatePlayable(graph, owner) : nullptr);
        for (auto& i : instances_)
            if (auto* b = i.Behaviour()) b->OnGraphStart(i);
    }
    void Evaluate(PlayableDirector& director, Object& bound, const EvalRange& r) override {
        Ref<PlayableDirector> self(&director);
        Ref<Object> target(&bound);
        for (auto& i : instances_) {
            // A behaviour may have destroyed the director or the target, or stopped the playback,
            // in which case Release(true) has set stopped_ and OnGraphStop has already run.
            if (!self || !target || stopped_) return;
            const TimelineClip& c = i.Clip();
            TimelineFrameInfo info{r.dt, c.WeightAt(r.to), r.to, r.playing};
            TimelineBehaviour* b = i.Behaviour();
            if (Active(c, r.to, r.atEnd)) {
                // Time and weight are set before any callback, so OnBehaviourPlay sees the values
                // of the frame it starts on.
                i.SetLocalTime(LocalTime(c, r.to));
                i.SetWeight(info.weight);
                if (!i.active) {
                    i.active = true;
                    if (b) b->OnBehaviourPlay(i, info);
                }
                if (b) b->ProcessFrame(i, info, &bound);
            } else if (i.active) {
                // The playhead left the clip: a last frame at its end when it went past it.
                if (r.to >= c.End() && !r.wrapped) {
                    i.SetLocalTime(i.Duration());
                    if (b) b->ProcessFrame(i, info, &bound);
                }
                // Cleared before the callback, so a Release triggered from inside it does not
                // pause this clip again.
                i.active = false;
                if (b) b->OnBehaviourPause(i, info);
            }
        }
    }
    // Pausing ends the active clips, and the next Evaluate sends OnBehaviourPlay again. Stopping
    // also sends OnGraphStop, after all the pauses and once only, which stopped_ ensures.
    void Release(bool stopping) override {
        TimelineFrameInfo info;
        info.playing = false;
        for (auto& i : instances_) {
            if (i.active) {
                i.active = false;
                if (auto* b = i.Behaviour()) b->OnBehaviourPause(i, info);
            }
        }
        if (stopping && !stopped_) {
            stopped_ = true;
            for (auto& i : instances_)
                if (auto* b = i.Behaviour()) b->OnGraphStop(i);
        }
    }

private:
    std::vector<TimelineClipInstance> instances_;
    bool stopped_ = false;
};

} // namespace

// A type name that matches no built-in kind gets the behaviour runtime, which is how custom tracks
// run. The runtime keeps references to track and type, so both must outlive it.
std::unique_ptr<TrackRuntime> MakeTrackRuntime(const TimelineTrack& track, const TimelineTrackType& type) {
    if (type.name == kActivation) return std::make_unique<ActivationTrack>(track, type);
    if (type.name == kAnimation) return std::make_unique<AnimationTrack>(track, type);
    if (type.name == kTransform) return std::make_unique<TransformTrack>(track, type);
    if (type.name == kSignal) return std::make_unique<SignalTrack>(track, type);
    if (type.name == kCamera) return std::make_unique<CameraTrack>(track, type);
    return std::make_unique<BehaviourTrack>(track, type);
}

} // namespace engine::timeline

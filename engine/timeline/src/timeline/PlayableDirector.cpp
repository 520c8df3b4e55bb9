/*
 * Plays a timeline asset by turning its tracks into runtimes and evaluating them at a moving
 * playhead. TimelineSystem calls Advance on each enabled director; Advance moves the time, applies
 * the wrap mode and hands a time range to EvaluateRange, which resolves each track's binding and
 * runs it. A graph exists from the first Play or Evaluate until TearDown, and pausing keeps it.
 * Tracks can call back into the director while they run, so graphGeneration_ tells an evaluation
 * that its graph was replaced, and evaluating_ with retired_ delays freeing a graph still in use.
 */
#include "engine/timeline/PlayableDirector.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/io/ValidationContext.h"
#include "engine/timeline/TimelineSystem.h"
#include "timeline/BuiltinClips.h"
#include "timeline/TrackRuntime.h"

namespace engine {

// What one playback needs. The runtimes hold references to tracks inside the asset, so the graph
// shares ownership of it; tracks is declared after asset and is therefore destroyed first.
struct PlayableDirector::Graph {
    explicit Graph(PlayableDirector& d) : graph(d) {}
    TimelineGraph graph;
    std::shared_ptr<TimelineAsset> asset;
    std::vector<std::unique_ptr<timeline::TrackRuntime>> tracks;

    // Where each track's binding sits in the director's lists, so that an evaluation costs time
    // linear in the tracks (a search per track would be quadratic). Rebuilt when the lists change;
    // every hit is checked against the list, so a stale slot only costs a search.
    std::unordered_map<std::string, size_t> slotByName;
    std::unordered_map<const TimelineTrack*, size_t> slotByTrack;
    uint64_t indexedVersion = 0;
    // No list has SIZE_MAX entries, so the first IndexBindings on a new graph always builds the
    // maps.
    size_t indexedNames = SIZE_MAX, indexedTracks = SIZE_MAX;
};

PlayableDirector::PlayableDirector() = default;
PlayableDirector::~PlayableDirector() = default;

namespace {
TimelineSystem* System() {
    Engine* e = Engine::TryCurrent();
    return e ? e->FindSystem<TimelineSystem>() : nullptr;
}
std::string NameOf(Object* o) { return o ? o->DebugName() : std::string("nothing"); }
} // namespace

// A running graph answers with its own asset, so changing playableAsset during playback does not
// change the length of what is playing.
double PlayableDirector::duration() const {
    const TimelineAsset* a = graph_ ? graph_->asset.get() : playableAsset.Get();
    return a ? a->Duration() : 0.0;
}

// Makes a runtime for each track of a known type and leaves time and state to the caller. Returns
// false, with no graph made, when the asset cannot be had.
bool PlayableDirector::BuildGraph() {
    std::shared_ptr<TimelineAsset> asset = playableAsset.Shared();
    if (!asset) {
        reports_.Warning(*this,
                         (playableAsset.Name().empty()
                              ? std::string("no timeline asset is set")
                              : "the timeline asset '" + playableAsset.Name() + "' is missing") +
                             "; nothing plays",
                         "asset");
        return false;
    }
    graph_ = std::make_unique<Graph>(*this);
    graph_->asset = asset;
    ++graphGeneration_;
    for (const auto& track : asset->tracks) {
        const TimelineTrackType* type = TimelineTrackTypes::Find(track.type);
        if (!type) {
            reports_.Warning(*this, "track '" + track.name + "' has the unknown type '" + track.type +
                                        "'; the track is skipped");
            continue;
        }
        graph_->tracks.push_back(timeline::MakeTrackRuntime(track, *type));
    }
    // Start runs in a second pass, once every runtime has been made.
    for (auto& t : graph_->tracks) t->Start(graph_->graph, Owner());
    return true;
}

// Moves the graph out of graph_ before releasing the tracks, so a callback that calls Stop or
// Pause meanwhile finds no graph and returns at once. Raises no event; callers that want one raise
// it themselves.
void PlayableDirector::TearDown(bool stopping) {
    if (!graph_) return;
    std::unique_ptr<Graph> g = std::move(graph_);
    ++graphGeneration_;
    for (auto& t : g->tracks) {
        t->tornDown = true;
        t->Release(stopping);
    }
    // Stopped from inside a track (a signal's receiver, a clip behaviour): the track is still
    // running, so its graph is freed when the evaluation returns.
    if (evaluating_ > 0) retired_.push_back(std::move(g));
}

// Resumes a paused graph, ignores a call while already playing, and otherwise builds a graph and
// starts at initialTime, with negative values taken as 0.
void PlayableDirector::Play() {
    if (graph_ && state_ == PlayState::Paused) {
        Resume();
        return;
    }
    if (graph_) return;
    if (!BuildGraph()) return;
    time_ = std::max(0.0, initialTime);
    state_ = PlayState::Playing;
    // Makes the first Advance include its start time; otherwise a marker exactly at initialTime
    // would be passed over.
    fresh_ = true;
    jumped_ = false;
    played.Raise(*this);
}

// Tears down any current graph first, since Play() would resume or ignore an existing one instead
// of building from the new asset. The old playback ends without a stopped event.
void PlayableDirector::Play(AssetRef<TimelineAsset> asset) {
    TearDown(true);
    state_ = PlayState::Paused;
    playableAsset = std::move(asset);
    Play();
}

// Keeps the graph and the time but lets the tracks hand back what they control. Release(false)
// tells them this is no stop, so no post-playback state is applied.
void PlayableDirector::Pause() {
    if (!graph_ || state_ != PlayState::Playing) return;
    state_ = PlayState::Paused;
    for (auto& t : graph_->tracks) t->Release(false);
    paused.Raise(*this);
}

// Leaves fresh_ alone: a marker exactly at the pause time has already fired and must not fire
// again.
void PlayableDirector::Resume() {
    if (!graph_ || state_ == PlayState::Playing) return;
    state_ = PlayState::Playing;
    played.Raise(*this);
}

// The event comes last, so a handler sees the final state and time and may call Play again.
void PlayableDirector::Stop() {
    if (!graph_) return;
    TearDown(true);
    state_ = PlayState::Paused;
    time_ = std::max(0.0, initialTime);
    stopped.Raise(*this);
}

// Only moves the playhead; the tracks see the new time at the next Advance or Evaluate. There is
// no upper limit here, as Advance handles times past the end. jumped_ lets a marker exactly at the
// new time fire.
void PlayableDirector::SetTime(double seconds) {
    time_ = std::max(0.0, seconds);
    jumped_ = true;
}

// Shows the current time without playing: the range is empty, dt is 0 and playing is false. At or
// past the duration atEnd is set, so a clip that ends with the timeline still shows.
void PlayableDirector::Evaluate() {
    if (!graph_ && !BuildGraph()) return;
    const double dur = duration();
    EvaluateRange(time_, time_, 0, false, false, time_ >= dur);
}

// One step of playback. Both flags are cleared before evaluating, so a SetTime or Play made by a
// track during this step still counts for the next one.
void PlayableDirector::Advance(float dt) {
    if (!graph_ || state_ != PlayState::Playing || timeUpdateMode == DirectorUpdateMode::Manual) return;
    const double prev = time_;
    const bool inclusive = fresh_ || jumped_;
    fresh_ = jumped_ = false;
    const double dur = duration();
    const double t = time_ + dt;
    if (t < dur) {
        time_ = t;
        EvaluateRange(prev, t, dt, true, inclusive, false);
        return;
    }
    switch (wrapMode) {
    case DirectorWrapMode::Loop:
        // A timeline without length stays at 0, because fmod by zero would give NaN.
        if (dur <= 0) {
            time_ = 0;
            EvaluateRange(0, 0, dt, true, inclusive, false);
        } else {
            // With duration 10, time 9.9 and dt 0.3, t is 10.2 and the new time 0.2. EvaluateRange
            // sees 0.2 < 9.9 and marks the range as wrapped.
            time_ = std::fmod(t, dur);
            // Wrapped: the tracks see the new time; signals fire to the end and from the start.
            EvaluateRange(prev, time_, dt, true, inclusive, false);
        }
        break;
    // Hold goes on playing at the end: later steps evaluate from the duration to the duration with
    // an exclusive start, so the last pose is kept and end markers do not repeat.
    case DirectorWrapMode::Hold:
        time_ = dur;
        EvaluateRange(prev, dur, dt, true, inclusive, true);
        break;
    case DirectorWrapMode::None: {
        time_ = dur;
        // A track may stop or restart the director during this last evaluation. The generation
        // check keeps Stop from ending a playback that has just begun.
        const uint64_t gen = graphGeneration_;
        EvaluateRange(prev, dur, dt, true, inclusive, true);
        if (graph_ && gen == graphGeneration_ && state_ == PlayState::Playing) Stop();
        break;
    }
    }
}

// Runs every unmuted track over one range, in the asset's order, and gives up as soon as a track's
// callback changes the playback underneath it.
void PlayableDirector::EvaluateRange(double from, double to, float dt, bool playing, bool inclusiveStart, bool atEnd) {
    if (!graph_) return;
    timeline::EvalRange r;
    r.from = from;
    r.to = to;
    r.duration = duration();
    r.dt = dt;
    r.playing = playing;
    r.inclusiveStart = inclusiveStart;
    r.atEnd = atEnd;
    r.wrapped = playing && to < from;
    const uint64_t gen = graphGeneration_;
    Ref<PlayableDirector> self(this);
    // Counts nested evaluations, since a callback may call Evaluate. Retired graphs are freed when
    // the outermost one returns, on early returns too, because an outer loop may still be inside a
    // track of one.
    struct Depth {
        PlayableDirector& d;
        explicit Depth(PlayableDirector& director) : d(director) { ++d.evaluating_; }
        ~Depth() {
            if (--d.evaluating_ == 0) d.retired_.clear();
        }
    } depth(*this);
    IndexBindings();
    // Tracks may stop, pause or destroy the director (a signal's receiver): check after each.
    for (size_t i = 0; i < graph_->tracks.size(); ++i) {
        timeline::TrackRuntime& t = *graph_->tracks[i];
        if (t.Track().muted) continue;
        Object* bound = IndexedBinding(t.Track());
        // A signal track without a binding sends to the director's own scene object.
        if (!bound && t.Type().name == timeline::kSignal) bound = &Owner();
        // A type without a resolver gets the bound object as it is.
        Object* target = bound && t.Type().resolveBinding ? t.Type().resolveBinding(bound) : bound;
        if (!target) {
            if (bound)
                t.reports.Warning(
                    *this,
                    [&] {
                        return "track '" + t.Track().name + "' (" + t.Track().type + ") is bound to '" + NameOf(bound) +
                               "', which is not " + t.Type().bindingKind + "; the track is skipped";
                    },
                    "binding");
            // An unbound track is skipped without a warning, a wrongly bound one with it; both let
            // go of what they held from an earlier binding.
            t.Release(false);
            continue;
        }
        t.Evaluate(*this, *target, r);
        // self comes first, since the other tests read members. The generation differs even if the
        // callback stopped and replayed, when graph_ is set again but i and t belong to the old
        // graph.
        if (!self || gen != graphGeneration_ || !graph_ || (playing && state_ != PlayState::Playing)) return;
    }
}

// SetGenericBinding raises the version; comparing the sizes also notices entries added to or
// removed from the lists without it.
void PlayableDirector::IndexBindings() {
    Graph& g = *graph_;
    if (g.indexedVersion == bindingsVersion_ && g.indexedNames == bindings.size() &&
        g.indexedTracks == trackBindings_.size())
        return;
    g.slotByName.clear();
    g.slotByTrack.clear();
    for (size_t i = 0; i < bindings.size(); ++i) g.slotByName.emplace(bindings[i].track, i); // the first of a name wins
    for (size_t i = 0; i < trackBindings_.size(); ++i) g.slotByTrack.emplace(trackBindings_[i].first, i);
    g.indexedVersion = bindingsVersion_;
    g.indexedNames = bindings.size();
    g.indexedTracks = trackBindings_.size();
}

// Gives the same precedence as GetGenericBinding: a binding for the track itself decides, even
// when its target is null, and the name is tried only without one.
Object* PlayableDirector::IndexedBinding(const TimelineTrack& track) const {
    const Graph& g = *graph_;
    // An earlier track in the same evaluation may have changed the lists. If one shrank, a stored
    // slot could lie past its end, so search instead.
    if (g.indexedNames != bindings.size() || g.indexedTracks != trackBindings_.size()) return GetGenericBinding(track);
    if (auto it = g.slotByTrack.find(&track); it != g.slotByTrack.end()) {
        if (trackBindings_[it->second].first != &track) return GetGenericBinding(track);
        return trackBindings_[it->second].second.Get();
    }
    if (auto it = g.slotByName.find(track.name); it != g.slotByName.end()) {
        if (bindings[it->second].track != track.name) return GetGenericBinding(track);
        return bindings[it->second].target.Get();
    }
    return nullptr;
}

// Works without a graph too, using the asset that would be played.
std::vector<TimelineOutput> PlayableDirector::GetOutputs() const {
    const TimelineAsset* a = graph_ ? graph_->asset.get() : playableAsset.Get();
    std::vector<TimelineOutput> outputs = a ? a->Outputs() : std::vector<TimelineOutput>{};
    for (auto& o : outputs) o.binding = GetGenericBinding(*o.track);
    return outputs;
}

// Drops bindings made for single tracks of this name, as they take precedence and would hide the
// new target.
void PlayableDirector::SetGenericBinding(std::string_view trackName, Object* target) {
    ++bindingsVersion_;
    std::erase_if(trackBindings_, [&](const auto& b) { return b.first && b.first->name == trackName; });
    for (auto& b : bindings) {
        if (b.track == trackName) {
            b.target = Ref<Object>(target);
            return;
        }
    }
    bindings.push_back({std::string(trackName), Ref<Object>(target)});
}

// Keyed by the track's address, so two tracks with the same name can have different targets.
void PlayableDirector::SetGenericBinding(const TimelineTrack& track, Object* target) {
    ++bindingsVersion_;
    for (auto& b : trackBindings_) {
        if (b.first == &track) {
            b.second = Ref<Object>(target);
            return;
        }
    }
    trackBindings_.emplace_back(&track, Ref<Object>(target));
}

Object* PlayableDirector::GetGenericBinding(const TimelineTrack& track) const {
    for (const auto& b : trackBindings_)
        if (b.first == &track) return b.second.Get();
    return GetGenericBinding(track.name);
}

Object* PlayableDirector::GetGenericBinding(std::string_view trackName) const {
    for (const auto& b : bindings)
        if (b.track == trackName) return b.target.Get();
    return nullptr;
}

// Replaces the value of an existing name, so a name set here has one entry. Camera clips look up
// their virtual camera through these references.
void PlayableDirector::SetReferenceValue(std::string_view name, Object* value) {
    for (auto& r : references) {
        if (r.name == name) {
            r.value = Ref<Object>(value);
            return;
        }
    }
    references.push_back({std::string(name), Ref<Object>(value)});
}

Object* PlayableDirector::GetReferenceValue(std::string_view name) const {
    for (const auto& r : references)
        if (r.name == name) return r.value.Get();
    return nullptr;
}

void PlayableDirector::Enabled() {
    TimelineSystem* s = System();
    if (BW_VERIFY(s != nullptr, *this,
                  "the engine has no TimelineSystem, so nothing advances it; assemble the engine with the timeline "
                  "module"))
        s->Add(*this);
    // Continues only a playback that Disabled interrupted; a director paused by hand stays paused.
    // Like Disabled, it raises no event.
    if (resumeOnEnable_) {
        resumeOnEnable_ = false;
        if (graph_) state_ = PlayState::Playing;
    }
}

// Plays at most once per director, and not when other code has already built a graph.
void PlayableDirector::Started() {
    if (playOnAwake && !awakePlayed_ && !graph_) {
        awakePlayed_ = true;
        Play();
    }
}

void PlayableDirector::Disabled() {
    if (TimelineSystem* s = System()) s->Remove(*this);
    if (graph_ && state_ == PlayState::Playing) {
        // Quietly: a director switched off (or unloaded with its scene) raises no notification.
        state_ = PlayState::Paused;
        resumeOnEnable_ = true;
        for (auto& t : graph_->tracks) t->Release(false);
    }
}

// Tears down as a stop, so tracks apply their post-playback state, but without a stopped event.
void PlayableDirector::Destroyed() { TearDown(true); }

// An empty asset name is accepted, as the asset may be set later by code; a name that does not
// resolve is an error. Bindings that match no track only get a warning.
void PlayableDirector::Validate(ValidationContext& context) {
    const TimelineAsset* asset = playableAsset.Get();
    if (!asset) {
        if (!playableAsset.Name().empty())
            context.Error("playableAsset", "the timeline asset '" + playableAsset.Name() + "' is missing");
        return;
    }
    std::unordered_set<std::string_view> trackNames;
    for (const auto& t : asset->tracks) trackNames.insert(t.name);
    for (size_t i = 0; i < bindings.size(); ++i)
        if (!trackNames.contains(bindings[i].track))
            context.Warning("bindings/" + std::to_string(i) + "/track",
                            "the timeline '" + asset->Name() + "' has no track named '" + bindings[i].track + "'");
}

// ---- system ----

void TimelineSystem::Add(PlayableDirector& director) {
    Ref<PlayableDirector> r(&director);
    // Adding twice has no effect, so a director is not advanced twice in a frame.
    if (std::find(directors_.begin(), directors_.end(), r) == directors_.end()) directors_.push_back(r);
}

void TimelineSystem::Remove(PlayableDirector& director) { std::erase(directors_, Ref<PlayableDirector>(&director)); }

void TimelineSystem::Run(FramePhase, float dt) {
    std::erase_if(directors_, [](const Ref<PlayableDirector>& r) { return !r; });
    // Iterates over a copy, because a director's callbacks may enable, disable or destroy
    // directors and so change directors_. One added meanwhile waits for the next run; one
    // destroyed or disabled is skipped below.
    const std::vector<Ref<PlayableDirector>> list = directors_;
    for (const auto& r : list) {
        PlayableDirector* d = r.Get();
        if (!d || !d->IsActiveAndEnabled()) continue;
        d->Advance(d->timeUpdateMode == DirectorUpdateMode::UnscaledGameTime ? Time::UnscaledDeltaTime() : dt);
    }
}

} // namespace engine

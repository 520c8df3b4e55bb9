#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Check.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/io/Asset.h"
#include "engine/io/FieldVisitor.h"
#include "engine/timeline/TimelineAsset.h"

namespace engine {

// What a director does at the end of its timeline.
enum class DirectorWrapMode {
    Hold = 0, // stays on the last frame, still playing
    Loop = 1, // starts over
    None = 2, // stops (raises `stopped`)
};

enum class DirectorUpdateMode { GameTime = 0, UnscaledGameTime = 1, Manual = 2 };

enum class PlayState { Paused = 0, Playing = 1 };

// A track's binding as designers write it: the track's name and the object it drives.
struct TimelineBinding {
    std::string track;
    Ref<Object> target;
    void Fields(FieldVisitor& f) {
        f("track", track);
        f("target", target);
    }
};

// A named scene object for clips to refer to (a camera track's virtual cameras).
struct ExposedReference {
    std::string name;
    Ref<Object> value;
    void Fields(FieldVisitor& f) {
        f("name", name);
        f("value", value);
    }
};

// Plays a TimelineAsset on the objects its tracks are bound to. The TimelineSystem advances it each
// frame. Pausing and stopping hand bound animators and cameras back to their own control; `stopped`
// is raised once each time the director stops, by itself (wrap None) or by Stop().
class PlayableDirector : public Component {
public:
    static constexpr std::string_view RegisteredName = "PlayableDirector";
    AssetRef<TimelineAsset> playableAsset;
    bool playOnAwake = true;
    DirectorWrapMode wrapMode = DirectorWrapMode::None;
    DirectorUpdateMode timeUpdateMode = DirectorUpdateMode::GameTime;
    double initialTime = 0;
    // Read through an index while playing: a change of its size, a SetGenericBinding or the next
    // Play re-reads the names; a target changed in place is seen at once.
    std::vector<TimelineBinding> bindings;
    std::vector<ExposedReference> references;

    Event<PlayableDirector&> played;
    Event<PlayableDirector&> paused;
    Event<PlayableDirector&> stopped;

    // Starts from initialTime (or goes on from a pause).
    void Play();
    void Play(AssetRef<TimelineAsset> asset);
    void Pause();
    void Resume();
    void Stop();
    // Evaluates the current time now, without firing signals (also while paused).
    void Evaluate();

    double time() const { return time_; }
    // Jumps; signals between the old and the new time do not fire.
    void SetTime(double seconds);
    double duration() const;
    PlayState state() const { return state_; }
    bool IsPlaying() const { return state_ == PlayState::Playing; }

    // The tracks of the asset, by name, for binding.
    std::vector<TimelineOutput> GetOutputs() const;
    // Binds every track of the name (or exactly this track) to an object: a scene object or a component.
    void SetGenericBinding(std::string_view trackName, Object* target);
    void SetGenericBinding(const TimelineTrack& track, Object* target);
    Object* GetGenericBinding(std::string_view trackName) const;
    Object* GetGenericBinding(const TimelineTrack& track) const;
    void SetReferenceValue(std::string_view name, Object* value);
    Object* GetReferenceValue(std::string_view name) const;

    // Advances by dt and evaluates (the TimelineSystem calls it).
    void Advance(float dt);

    PlayableDirector();
    ~PlayableDirector() override;

    void Fields(FieldVisitor& f) override {
        f("playableAsset", playableAsset);
        f("playOnAwake", playOnAwake);
        f("wrapMode", wrapMode);
        f("timeUpdateMode", timeUpdateMode);
        f("initialTime", initialTime);
        f("bindings", bindings);
        f("references", references);
    }
    void Enabled() override;
    void Disabled() override;
    // playOnAwake starts the timeline here, before the director's first frame.
    void Started() override;
    void Destroyed() override;
    void Validate(ValidationContext& context) override;

    struct Graph;

private:
    bool BuildGraph();
    void TearDown(bool stopping);
    void EvaluateRange(double from, double to, float dt, bool playing, bool inclusiveStart, bool atEnd);
    void IndexBindings();
    Object* IndexedBinding(const TimelineTrack& track) const;

    std::unique_ptr<Graph> graph_;
    std::vector<std::unique_ptr<Graph>> retired_; // torn down during an evaluation
    int evaluating_ = 0;
    double time_ = 0;
    PlayState state_ = PlayState::Paused;
    bool jumped_ = false;
    bool fresh_ = false;
    bool resumeOnEnable_ = false;
    ReportOnce reports_;       // a missing timeline, a track of an unknown type
    bool awakePlayed_ = false; // playOnAwake acts once
    uint64_t graphGeneration_ = 0;
    uint64_t bindingsVersion_ = 0; // changes with every SetGenericBinding
    std::vector<std::pair<const TimelineTrack*, Ref<Object>>> trackBindings_;
};

} // namespace engine

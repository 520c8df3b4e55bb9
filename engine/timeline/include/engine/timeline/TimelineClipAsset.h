#pragma once
#include <memory>

#include "engine/io/FieldVisitor.h"

namespace engine {

class Object;
class SceneObject;
class PlayableDirector;
struct TimelineClip;
class TimelineBehaviour;

// The evaluation graph a director builds when it starts playing a timeline.
class TimelineGraph {
public:
    explicit TimelineGraph(PlayableDirector& director) : director_(director) {}
    PlayableDirector& Director() const { return director_; }

private:
    PlayableDirector& director_;
};

// What a behaviour learns each evaluated frame.
struct TimelineFrameInfo {
    float deltaTime = 0;     // seconds of timeline time since the last evaluation
    float weight = 1;        // the clip's blend weight now (blend in/out), 0..1
    double directorTime = 0; // the director's time
    bool playing = true;     // false when evaluated by hand while paused
};

// A clip as it plays: its definition, its local time and its behaviour.
class TimelineClipInstance {
public:
    TimelineClipInstance(const TimelineClip& clip, std::unique_ptr<TimelineBehaviour> behaviour);
    ~TimelineClipInstance();
    TimelineClipInstance(TimelineClipInstance&&) noexcept;
    TimelineClipInstance& operator=(TimelineClipInstance&&) noexcept;

    const TimelineClip& Clip() const { return *clip_; }
    // Seconds into the clip: (director time − start) × timeScale + clipIn.
    double LocalTime() const { return localTime_; }
    // The local time at the clip's end: clipIn + duration × timeScale.
    double Duration() const;
    float Weight() const { return weight_; }
    TimelineBehaviour* Behaviour() const { return behaviour_.get(); }

    // Set by the track as it evaluates.
    void SetLocalTime(double t) { localTime_ = t; }
    void SetWeight(float w) { weight_ = w; }
    bool active = false;

private:
    const TimelineClip* clip_;
    std::unique_ptr<TimelineBehaviour> behaviour_;
    double localTime_ = 0;
    float weight_ = 0;
};

// The run-time part of a clip of a custom track. The track calls ProcessFrame in every evaluated
// frame while the clip is active (start ≤ time < end, and once more at its end when the playhead
// leaves it), with the object the track is bound to.
class TimelineBehaviour {
public:
    virtual ~TimelineBehaviour() = default;
    virtual void OnGraphStart(TimelineClipInstance& /*clip*/) {}
    virtual void OnGraphStop(TimelineClipInstance& /*clip*/) {}
    // The clip became active (or the director resumed inside it).
    virtual void OnBehaviourPlay(TimelineClipInstance& /*clip*/, const TimelineFrameInfo& /*info*/) {}
    // The clip stopped being active (or the director paused or stopped inside it).
    virtual void OnBehaviourPause(TimelineClipInstance& /*clip*/, const TimelineFrameInfo& /*info*/) {}
    virtual void ProcessFrame(TimelineClipInstance& /*clip*/, const TimelineFrameInfo& /*info*/,
                              Object* /*boundObject*/) {}
};

// The designer data of one clip, by track type. Custom clip types derive from it, list their fields
// and create the clip's behaviour.
class TimelineClipAsset {
public:
    virtual ~TimelineClipAsset() = default;
    virtual void Fields(FieldVisitor& /*fields*/) {}
    // Called when the director builds its graph; owner is the director's object. Null: no behaviour.
    virtual std::unique_ptr<TimelineBehaviour> CreatePlayable(TimelineGraph& /*graph*/, SceneObject& /*owner*/) {
        return nullptr;
    }
};

} // namespace engine

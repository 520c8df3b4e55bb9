#pragma once
// The run-time side of a track while a director plays. Internal to the timeline module.
#include <memory>
#include <vector>

#include "engine/core/Check.h"
#include "engine/timeline/TimelineAsset.h"
#include "engine/timeline/TimelineTrackTypes.h"

namespace engine::timeline {

// One evaluation: the playhead went from `from` to `to` (to < from when it wrapped around a loop).
struct EvalRange {
    double from = 0;
    double to = 0;
    double duration = 0;
    float dt = 0;
    bool playing = true;         // false for a hand-made Evaluate (no signals, no control taken)
    bool inclusiveStart = false; // markers exactly at `from` fire (the first frame after Play)
    bool atEnd = false;          // clips ending exactly at `to` count as active
    bool wrapped = false;
};

class TrackRuntime {
public:
    TrackRuntime(const TimelineTrack& track, const TimelineTrackType& type) : track_(track), type_(type) {}
    virtual ~TrackRuntime() = default;
    const TimelineTrack& Track() const { return track_; }
    const TimelineTrackType& Type() const { return type_; }

    virtual void Start(TimelineGraph& /*graph*/, SceneObject& /*owner*/) {}
    // bound: what the track's type resolved the binding to.
    virtual void Evaluate(PlayableDirector& director, Object& bound, const EvalRange& range) = 0;
    // The director paused, stopped, or lost the binding: hand back what the track controls.
    virtual void Release(bool stopping) { (void)stopping; }

    ReportOnce reports;    // its binding, its signals' receivers, its clips' cameras
    bool tornDown = false; // its graph was torn down (a receiver stopped the director mid-evaluation)

protected:
    static bool Active(const TimelineClip& c, double t, bool atEnd) {
        return t >= c.start && (t < c.End() || (atEnd && t <= c.End()));
    }
    const TimelineTrack& track_;
    const TimelineTrackType& type_;
};

std::unique_ptr<TrackRuntime> MakeTrackRuntime(const TimelineTrack& track, const TimelineTrackType& type);

} // namespace engine::timeline

#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/Asset.h"
#include "engine/timeline/TimelineClipAsset.h"

namespace engine {

// A clip on a track: where it sits in the timeline, how it blends, and its type's data.
struct TimelineClip {
    std::string displayName;
    double start = 0;
    double duration = 1;
    double blendIn = 0;  // seconds of fade-in from the start
    double blendOut = 0; // seconds of fade-out before the end
    double clipIn = 0;   // seconds skipped at the start of the clip's content
    double timeScale = 1;
    std::shared_ptr<TimelineClipAsset> asset; // made by the track's type

    double End() const { return start + duration; }
    // The blend weight at director time t (1 outside the blend ranges).
    float WeightAt(double t) const;
    void Fields(FieldVisitor& f);
};

// A named signal at a time of a signal track: calls `method` ("Cut", or "Type.Cut" for the
// component of that type) with `argument` on the track's bound object.
struct TimelineMarker {
    double time = 0;
    std::string method;
    std::string argument;
    void Fields(FieldVisitor& f) {
        f("time", time);
        f("method", method);
        f("argument", argument);
    }
};

// What an activation track leaves when its director stops.
enum class PostPlaybackState { Active = 0, Inactive = 1, Revert = 2, LeaveAsIs = 3 };

struct TimelineTrack {
    std::string name;
    std::string type; // "activation", "animation", "transform", "signal", "camera" or a registered custom type
    bool muted = false;
    PostPlaybackState postPlaybackState = PostPlaybackState::LeaveAsIs; // activation tracks
    std::vector<TimelineClip> clips;
    std::vector<TimelineMarker> markers; // signal tracks
    void Fields(FieldVisitor& f);
};

// One output of a timeline: a track and the name bindings use.
struct TimelineOutput {
    std::string trackName;
    std::string trackType;
    const TimelineTrack* track = nullptr;
    Object* binding = nullptr; // what the director binds the track to now (PlayableDirector::GetOutputs)
};

// Tracks of clips over time (a "TimelineAsset" asset), played by a PlayableDirector.
class TimelineAsset : public Asset {
public:
    // Seconds; 0 means "the end of the last clip or marker".
    double duration = 0;
    std::vector<TimelineTrack> tracks;

    void Fields(FieldVisitor& f) override {
        f("duration", duration);
        f("tracks", tracks);
    }
    void Validate(ValidationContext& context) override;

    double Duration() const;
    std::vector<TimelineOutput> Outputs() const;
    const TimelineTrack* FindTrack(std::string_view name) const;
    // Adds a track and gives each clip its type's asset (for timelines built in code).
    TimelineTrack& AddTrack(std::string name, std::string type);
    // Adds a clip with a new asset of the track's type; returns it for setting its data.
    TimelineClip& AddClip(TimelineTrack& track, double start, double duration);
};

} // namespace engine

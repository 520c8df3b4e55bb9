/*
 * Holds the data side of timelines: reading and checking tracks, clips and markers, and building
 * them in code. A clip's type-specific data lives in a separate object made by the type of its
 * track, so both ways of creating clips go through NewClipAsset. Validate also sorts clips and
 * markers by time, besides reporting errors.
 */
#include "engine/timeline/TimelineAsset.h"

#include <algorithm>

#include "engine/io/ValidationContext.h"
#include "engine/timeline/TimelineTrackTypes.h"
#include "timeline/BuiltinClips.h"

namespace engine {

TimelineClipInstance::TimelineClipInstance(const TimelineClip& clip, std::unique_ptr<TimelineBehaviour> behaviour)
    : clip_(&clip), behaviour_(std::move(behaviour)) {}
TimelineClipInstance::~TimelineClipInstance() = default;
TimelineClipInstance::TimelineClipInstance(TimelineClipInstance&&) noexcept = default;
TimelineClipInstance& TimelineClipInstance::operator=(TimelineClipInstance&&) noexcept = default;
// A clip with clipIn 1, duration 4 and timeScale 2 ends at local time 9.
double TimelineClipInstance::Duration() const { return clip_->clipIn + clip_->duration * clip_->timeScale; }

// Where the two blends overlap, the smaller weight counts. For a clip from 2 to 6 with blendIn 1
// and blendOut 2, the weight is 0.5 at 2.5, 1 at 3.5 and 0.5 again at 5. The clamp gives 0 for
// times outside the clip on a side that has a blend.
float TimelineClip::WeightAt(double t) const {
    double w = 1;
    if (blendIn > 0 && t < start + blendIn) w = std::min(w, (t - start) / blendIn);
    if (blendOut > 0 && t > End() - blendOut) w = std::min(w, (End() - t) / blendOut);
    return static_cast<float>(std::clamp(w, 0.0, 1.0));
}

void TimelineClip::Fields(FieldVisitor& f) {
    f("displayName", displayName);
    f("start", start);
    f("duration", duration);
    f("blendIn", blendIn);
    f("blendOut", blendOut);
    f("clipIn", clipIn);
    f("timeScale", timeScale);
    // The type's own fields are visited by the same visitor, so they sit beside the common ones
    // and must not reuse their names.
    if (asset) asset->Fields(f);
}

namespace {
std::shared_ptr<TimelineClipAsset> NewClipAsset(const std::string& type) {
    const TimelineTrackType* t = TimelineTrackTypes::Find(type);
    // An unknown type gives a clip without data, which Fields accepts; Validate reports the type.
    return t && t->createClipAsset ? t->createClipAsset() : nullptr;
}

// The clips of a track: each element gets its type's data object before its fields are read.
class ClipArray final : public ArrayField {
public:
    ClipArray(std::vector<TimelineClip>& clips, const std::string& type) : clips_(clips), type_(type) {}
    size_t Size() const override { return clips_.size(); }
    bool Resize(size_t n) override {
        clips_.resize(n);
        for (auto& c : clips_)
            if (!c.asset) c.asset = NewClipAsset(type_);
        return true;
    }
    void Element(size_t i, FieldVisitor& visitor) override { visitor("", clips_[i]); }

private:
    std::vector<TimelineClip>& clips_;
    const std::string& type_;
};
} // namespace

void TimelineTrack::Fields(FieldVisitor& f) {
    f("name", name);
    f("type", type);
    f("muted", muted);
    f("postPlaybackState", postPlaybackState);
    // The type must be visited before the clips, because Resize uses it to make their data
    // objects.
    ClipArray clipArray(clips, type);
    f.Array("clips", clipArray);
    f("markers", markers);
}

void TimelineAsset::Validate(ValidationContext& context) {
    if (duration < 0) context.Error("duration", "must be >= 0");
    for (size_t i = 0; i < tracks.size(); ++i) {
        auto& t = tracks[i];
        const std::string where = "tracks/" + std::to_string(i);
        if (!TimelineTrackTypes::Find(t.type))
            context.Error(where + "/type", "track '" + t.name + "' has the unknown type '" + t.type + "'");
        if (!t.markers.empty() && t.type != timeline::kSignal)
            context.Warning(where + "/markers",
                            "only signal tracks fire markers; track '" + t.name + "' is '" + t.type + "'");
        for (size_t c = 0; c < t.clips.size(); ++c) {
            const auto& clip = t.clips[c];
            const std::string cw = where + "/clips/" + std::to_string(c);
            if (clip.duration <= 0) context.Error(cw + "/duration", "must be > 0");
            if (clip.start < 0) context.Error(cw + "/start", "must be >= 0");
            // The small tolerance absorbs rounding: blends of 0.1 and 0.2 add up to slightly more
            // than 0.3 in floating point, yet fit a clip of that length.
            if (clip.blendIn < 0 || clip.blendOut < 0 || clip.blendIn + clip.blendOut > clip.duration + 1e-9)
                context.Error(cw + "/blendIn", "blends must be >= 0 and fit in the clip's duration");
            if (clip.timeScale <= 0) context.Error(cw + "/timeScale", "must be > 0");
        }
        // Sorted after the checks, so the reported indices match the order in which the clips were
        // listed. The stable sort keeps clips with equal starts in that order.
        std::stable_sort(t.clips.begin(), t.clips.end(),
                         [](const TimelineClip& a, const TimelineClip& b) { return a.start < b.start; });
        std::stable_sort(t.markers.begin(), t.markers.end(),
                         [](const TimelineMarker& a, const TimelineMarker& b) { return a.time < b.time; });
    }
}

double TimelineAsset::Duration() const {
    // A set duration wins even if clips or markers lie beyond it.
    if (duration > 0) return duration;
    double end = 0;
    for (const auto& t : tracks) {
        for (const auto& c : t.clips) end = std::max(end, c.End());
        for (const auto& m : t.markers) end = std::max(end, m.time);
    }
    return end;
}

std::vector<TimelineOutput> TimelineAsset::Outputs() const {
    std::vector<TimelineOutput> out;
    // The outputs point into tracks, so they hold only until that vector is changed.
    for (const auto& t : tracks) out.push_back({t.name, t.type, &t});
    return out;
}

// Returns the first track of that name, or null.
const TimelineTrack* TimelineAsset::FindTrack(std::string_view name) const {
    for (const auto& t : tracks)
        if (t.name == name) return &t;
    return nullptr;
}

TimelineTrack& TimelineAsset::AddTrack(std::string name, std::string type) {
    TimelineTrack t;
    t.name = std::move(name);
    t.type = std::move(type);
    tracks.push_back(std::move(t));
    // Adding another track may move the elements and invalidate this reference.
    return tracks.back();
}

TimelineClip& TimelineAsset::AddClip(TimelineTrack& track, double start, double clipDuration) {
    TimelineClip c;
    c.start = start;
    c.duration = clipDuration;
    c.asset = NewClipAsset(track.type);
    // Appended without regard to the start time; only Validate puts the clips in order. As with
    // AddTrack, the returned reference lasts until the vector next grows.
    track.clips.push_back(std::move(c));
    return track.clips.back();
}

} // namespace engine

#pragma once
#include <array>
#include <chrono>
#include <string>
#include <vector>

namespace engine {

// The parts of an engine frame, in the order the frame runs them.
enum class FrameSection {
    Input,      // the Input phase and the start point after it
    Fixed,      // the fixed steps: PhysicsTick hooks, fixed routines, the FixedStep phase
    Tick,       // Tick hooks
    Routines,   // the frame's routines
    Scenes,     // scene loads in progress
    LateTick,   // LateTick hooks
    Late,       // the Late phase (tweens, animation, timelines, camera rig)
    Render,     // the Render phase
    EndOfFrame, // end-of-frame routines, the EndOfFrame phase, deferred destroys
    Count
};

// Per-frame time of each frame section, kept while a profile is attached to the engine
// (Engine::SetProfile); Summary gives the median and 99th percentile of each.
class FrameProfile {
public:
    static constexpr size_t kSections = static_cast<size_t>(FrameSection::Count);
    using Clock = std::chrono::steady_clock;

    static const char* SectionName(FrameSection s);
    void Reserve(size_t frames);
    // One sample of a section in the current frame (a section may run several times a frame).
    void Add(FrameSection s, Clock::duration d) { current_[static_cast<size_t>(s)] += d; }
    // Closes the current frame and starts the next.
    void EndFrame(Clock::duration whole);
    size_t Frames() const { return whole_.size(); }
    // "profile frames=<F> <section>_p50_us=<x> <section>_p99_us=<x> ... frame_p50_us=<x> frame_p99_us=<x>"
    std::string Summary() const;
    double MedianUs(FrameSection s) const;
    double P99Us(FrameSection s) const;
    double FrameMedianUs() const;
    double FrameP99Us() const;

private:
    std::array<std::vector<double>, kSections> samples_;
    std::vector<double> whole_;
    std::array<Clock::duration, kSections> current_{};
};

} // namespace engine

/*
 * Turns per-frame section timings into medians, 99th percentiles and a one-line text report. Time
 * for the running frame gathers in current_; EndFrame moves it into one sample list per section
 * and clears it for the next frame. The queries sort a copy of a list on each call, so they suit
 * the end of a run better than the inside of a frame.
 */
#include "engine/core/FrameProfile.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

double Us(FrameProfile::Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // Picks the nearest rank instead of interpolating, so the result is a value that was really
    // measured. With 100 samples and q = 0.99, 0.99 * 99 + 0.5 = 98.51 gives index 98, the second
    // largest.
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
}

} // namespace

const char* FrameProfile::SectionName(FrameSection s) {
    switch (s) {
    case FrameSection::Input: return "input";
    case FrameSection::Fixed: return "fixed";
    case FrameSection::Tick: return "tick";
    case FrameSection::Routines: return "routines";
    case FrameSection::Scenes: return "scenes";
    case FrameSection::LateTick: return "late_tick";
    case FrameSection::Late: return "late";
    case FrameSection::Render: return "render";
    case FrameSection::EndOfFrame: return "end_of_frame";
    case FrameSection::Count: break;
    }
    return "?";
}

void FrameProfile::Reserve(size_t frames) {
    for (auto& s : samples_) s.reserve(frames);
    whole_.reserve(frames);
}

// A section that did not run still gets a zero sample, which keeps the lists equally long. The
// whole frame is passed in separately, so it may exceed the sum of its sections.
void FrameProfile::EndFrame(Clock::duration whole) {
    for (size_t i = 0; i < kSections; ++i) {
        samples_[i].push_back(Us(current_[i]));
        current_[i] = Clock::duration::zero();
    }
    whole_.push_back(Us(whole));
}

double FrameProfile::MedianUs(FrameSection s) const { return Quantile(samples_[static_cast<size_t>(s)], 0.5); }
double FrameProfile::P99Us(FrameSection s) const { return Quantile(samples_[static_cast<size_t>(s)], 0.99); }
double FrameProfile::FrameMedianUs() const { return Quantile(whole_, 0.5); }
double FrameProfile::FrameP99Us() const { return Quantile(whole_, 0.99); }

std::string FrameProfile::Summary() const {
    std::string out = "profile frames=" + std::to_string(Frames());
    char buf[96];
    for (size_t i = 0; i < kSections; ++i) {
        const auto s = static_cast<FrameSection>(i);
        std::snprintf(buf, sizeof buf, " %s_p50_us=%.2f %s_p99_us=%.2f", SectionName(s), MedianUs(s), SectionName(s),
                      P99Us(s));
        out += buf;
    }
    std::snprintf(buf, sizeof buf, " frame_p50_us=%.2f frame_p99_us=%.2f", FrameMedianUs(), FrameP99Us());
    return out + buf;
}

} // namespace engine

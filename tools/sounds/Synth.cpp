/*
 * Turns a sound's layers into 16-bit samples and wraps samples in a WAV file held in a string.
 * Render adds the layers one after another into a shared buffer of doubles, and rounds to integers
 * only once the whole mix is done, so overlapping layers can pass full scale on the way without
 * being clipped separately.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace sound_content {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A small fixed-seed generator, so the noise is the same on every machine.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed) {}
    double Next() {
        state_ = state_ * 1664525u + 1013904223u;
        // Uses the top 24 bits of the state, giving values from -1 up to but not including 1.
        return static_cast<double>(state_ >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
    }

private:
    uint32_t state_;
};

// Gain at t seconds into the layer: a linear rise over attack, then exponential decay multiplied
// by the closing fade. A 0.02 s layer fades over its last 0.004 s.
double Envelope(const Layer& l, double t) {
    if (t < l.attack) return l.attack > 0 ? t / l.attack : 1.0;
    const double release = std::min(0.01, l.length * 0.2); // a short fade so no layer ends in a click
    const double tail = l.length - t < release ? std::max(0.0, (l.length - t) / release) : 1.0;
    return std::exp(-l.decay * (t - l.attack)) * tail;
}

void AddLayer(const Layer& l, std::vector<double>& mix, uint32_t seed) {
    const size_t first = static_cast<size_t>(l.start * kSampleRate);
    const size_t count = static_cast<size_t>(l.length * kSampleRate);
    // Only ever grows, since an earlier layer may end later than this one.
    if (mix.size() < first + count) mix.resize(first + count, 0.0);
    Noise noise(seed);
    double phase = 0, lowpass = 0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double u = l.length > 0 ? t / l.length : 0;
        // The sweep is geometric, so equal times cover equal musical intervals: 200 to 800 Hz
        // passes 400 Hz halfway. It divides by fromHz, which must not be zero.
        const double hz = l.fromHz * std::pow(l.toHz / l.fromHz, u);
        double v = 0;
        switch (l.wave) {
        case Wave::Sine: v = std::sin(2 * kPi * phase); break;
        case Wave::Triangle: v = 1 - 4 * std::abs(phase - 0.5); break;
        case Wave::Square: v = phase < 0.5 ? 1 : -1; break;
        case Wave::Noise: {
            // White noise through a one-pole low-pass at the swept cut-off.
            const double a = 1 - std::exp(-2 * kPi * hz / kSampleRate);
            lowpass += a * (noise.Next() - lowpass);
            v = lowpass * 2;
            break;
        }
        }
        // Accumulating phase keeps the wave continuous while hz changes. The wrap keeps it below
        // 1, as the triangle and square formulas need.
        phase = std::fmod(phase + hz / kSampleRate, 1.0);
        mix[first + i] += v * l.level * Envelope(l, t);
    }
}

void Put16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& out, uint32_t v) {
    Put16(out, static_cast<uint16_t>(v & 0xffff));
    Put16(out, static_cast<uint16_t>(v >> 16));
}

} // namespace

std::vector<int16_t> Render(const Sound& sound) {
    std::vector<double> mix;
    uint32_t seed = 12345;
    // Each layer gets its own seed, so two noise layers don't repeat the same sequence.
    for (const Layer& l : sound.layers) AddLayer(l, mix, seed++);
    std::vector<int16_t> out(mix.size());
    for (size_t i = 0; i < mix.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(mix[i], -1.0, 1.0) * 32767.0));
    return out;
}

std::string WavFile(const std::vector<int16_t>& samples, int sampleRate) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    // Counts everything after this field: 36 header bytes plus the samples.
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, 1); // mono
    Put32(out, static_cast<uint32_t>(sampleRate));
    // Bytes per second: 22050 Hz at 2 bytes a sample gives 44100.
    Put32(out, static_cast<uint32_t>(sampleRate) * 2);
    Put16(out, 2);
    Put16(out, 16);
    out += "data";
    Put32(out, dataBytes);
    for (int16_t s : samples) Put16(out, static_cast<uint16_t>(s));
    return out;
}

} // namespace sound_content

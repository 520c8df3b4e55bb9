#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/io/Asset.h"

namespace engine {

// Decoded sound (WAV or OGG through libsndfile), loaded once by asset name ("hit" for hit.wav).
// Samples are 16-bit, interleaved by channel.
class AudioClip final : public Asset {
public:
    static Result<std::shared_ptr<AudioClip>> LoadFile(const std::string& path);
    // A clip made in code (tests, generated tones).
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<int16_t> samples, int channels,
                                                  int sampleRate);

    float Length() const {
        return sampleRate_ > 0 ? static_cast<float>(Frames()) / static_cast<float>(sampleRate_) : 0.0f;
    }
    size_t Frames() const { return channels_ > 0 ? samples_.size() / static_cast<size_t>(channels_) : 0; }
    int Channels() const { return channels_; }
    int Frequency() const { return sampleRate_; }
    const std::vector<int16_t>& Samples() const { return samples_; }

private:
    std::vector<int16_t> samples_;
    int channels_ = 1;
    int sampleRate_ = 44100;
};

// A scene whose sound file is missing or unreadable still loads; the sound is silent.
template <> struct OptionalAsset<AudioClip> : std::true_type {};

} // namespace engine

/*
 * Builds clips either by decoding a sound file in one read or from samples made in code; both
 * paths leave 16-bit interleaved data with one or two channels.
 */
#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>

#include "engine/io/AssetCatalogue.h"
#include "engine/io/ContentLimits.h"

namespace engine {

Result<std::shared_ptr<AudioClip>> AudioClip::LoadFile(const std::string& path) {
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    // With no handle to ask, a null argument makes libsndfile report why the last open failed.
    if (!f) return Error{path + ": cannot read the sound: " + sf_strerror(nullptr)};
    auto clip = std::make_shared<AudioClip>();
    if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0) {
        sf_close(f);
        return Error{path + ": only mono and stereo sounds are supported"};
    }
    // The negative test comes first because the cast would turn such a count into a huge one. The
    // limit counts samples, not frames, and is checked before the buffer is allocated.
    if (info.frames < 0 ||
        static_cast<uint64_t>(info.frames) * static_cast<uint64_t>(info.channels) > content_limits::kMaxSoundSamples) {
        sf_close(f);
        return Error{path + ": the sound is longer than " + std::to_string(content_limits::kMaxSoundSamples) +
                     " samples"};
    }
    clip->channels_ = info.channels;
    clip->sampleRate_ = info.samplerate;
    clip->samples_.resize(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    const sf_count_t got = sf_readf_short(f, clip->samples_.data(), info.frames);
    sf_close(f);
    // The read can deliver fewer frames than the header promised: 600 of 1000 stereo frames shrink
    // the buffer from 2000 samples to 1200.
    clip->samples_.resize(static_cast<size_t>(std::max<sf_count_t>(0, got)) * static_cast<size_t>(info.channels));
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<int16_t> samples, int channels,
                                                  int sampleRate) {
    auto clip = std::make_shared<AudioClip>();
    clip->samples_ = std::move(samples);
    // A count of 0 becomes 1 and 6 becomes 2; the samples themselves are not remixed.
    clip->channels_ = std::clamp(channels, 1, 2);
    clip->sampleRate_ = sampleRate;
    AssetCatalogue::Stamp(*clip, name, "");
    return clip;
}

} // namespace engine

#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "SoundDesign.h"

namespace sound_content {

constexpr int kSampleRate = 22050;

// The sound's samples (mono, 16-bit): every layer rendered and mixed, clipped to the 16-bit range.
// The same design always gives the same samples (the noise has a fixed seed).
std::vector<int16_t> Render(const Sound& sound);
// A RIFF/WAVE file of 16-bit mono PCM.
std::string WavFile(const std::vector<int16_t>& samples, int sampleRate);

} // namespace sound_content

/*
 * Provides a small seeded random generator and named streams derived from one base seed. Equal
 * seeds give equal sequences, and each subsystem name has its own generator, so extra draws in one
 * stream leave the others unchanged. Every draw goes through NextU32, which advances the four-word
 * state.
 */
#include "engine/core/Random.h"

#include "engine/core/Engine.h"

namespace engine {
namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
} // namespace

Random::Random(uint64_t seed) { Seed(seed); }

void Random::Seed(uint64_t seed) {
    uint64_t x = seed;
    // Each 64-bit output fills two state words, so even neighbouring seeds start from well-mixed
    // states.
    for (int i = 0; i < 4; i += 2) {
        uint64_t v = SplitMix(x);
        s_[i] = static_cast<uint32_t>(v);
        s_[i + 1] = static_cast<uint32_t>(v >> 32);
    }
    // An all-zero state would stay zero and return 0 forever.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

uint32_t Random::NextU32() {
    const uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

// Keeps 24 bits, which a float holds exactly. The largest result is 16777215 / 16777216, so 1 is
// never returned.
float Random::Value() { return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f); }

float Random::Range(float min, float max) {
    // Dividing by 16777215 instead lets u reach 1, so Range(0.0f, 1.0f) can return 1, unlike
    // Value.
    const float u = static_cast<float>(NextU32() >> 8) * (1.0f / 16777215.0f);
    return min + (max - min) * u;
}

int Random::Range(int min, int maxExclusive) {
    // An empty or reversed range returns min without a draw, so the sequence does not advance.
    if (maxExclusive <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    // Scales the draw by multiplying and keeping the high 32 bits. For Range(10, 16) the span is
    // 6, and a draw of 0x80000000 gives 3, hence 13. The 64-bit types keep spans wider than int
    // from overflowing.
    return static_cast<int>(min + static_cast<int64_t>((static_cast<uint64_t>(NextU32()) * span) >> 32));
}

bool Random::Bool() { return (NextU32() >> 31) != 0; }

Random& Random::Stream(std::string_view subsystem) { return Engine::Current().RandomStreams().Stream(subsystem); }

Random& RandomStreams::Stream(std::string_view subsystem) {
    auto it = streams_.find(std::string(subsystem));
    if (it != streams_.end()) return it->second;
    // The seed depends only on the base seed and the name, so the order in which streams are first
    // used does not matter.
    return streams_.emplace(std::string(subsystem), Random(seed_ ^ StableHash64(subsystem))).first->second;
}

// Stream seeds depend on this hash, so changing it changes every named sequence. Reading bytes as
// unsigned gives the same result whether or not char is signed.
uint64_t StableHash64(std::string_view text) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

} // namespace engine

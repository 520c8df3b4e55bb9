#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

// A small, fast, seedable random stream (xoshiro128**), identical on every platform.
class Random {
public:
    explicit Random(uint64_t seed = 0);
    void Seed(uint64_t seed);

    uint32_t NextU32();
    // Uniform in [0, 1).
    float Value();
    // Uniform float in [min, max].
    float Range(float min, float max);
    // Uniform integer in [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive);
    bool Bool();

    // The stream of a subsystem of the current engine, derived from the run's seed and the name,
    // so one subsystem's draws never shift another's.
    static Random& Stream(std::string_view subsystem);

private:
    uint32_t s_[4];
};

// The run's seed and its named streams, owned by the engine.
class RandomStreams {
public:
    explicit RandomStreams(uint64_t seed) : seed_(seed) {}
    uint64_t Seed() const { return seed_; }
    Random& Stream(std::string_view subsystem);

private:
    uint64_t seed_;
    std::unordered_map<std::string, Random> streams_;
};

// A stable 64-bit hash of a string (FNV-1a), for deriving seeds.
uint64_t StableHash64(std::string_view text);

} // namespace engine

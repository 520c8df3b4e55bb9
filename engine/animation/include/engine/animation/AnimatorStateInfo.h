#pragma once
#include <cstdint>
#include <string_view>

namespace engine {

// What a layer of an Animator is playing. normalizedTime counts passes: 2.25 is a quarter into the
// third pass of a looping state; a non-looping state keeps counting past 1 while it holds its end.
struct AnimatorStateInfo {
    int32_t shortNameHash = 0; // Animator::StringToHash("Run")
    int32_t fullPathHash = 0;  // Animator::StringToHash("Base Layer.Run")
    float normalizedTime = 0;
    float length = 0; // seconds of one pass at the state's speed
    float speed = 1;  // the state's speed
    bool loop = false;
    bool valid = false; // false when the layer plays nothing (no controller, no states)

    bool IsName(std::string_view name) const;
};

} // namespace engine

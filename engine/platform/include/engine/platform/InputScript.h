#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/platform/Input.h"

namespace engine {

// The name a program gives its input scripts: the first word of the header line ("<header> 1").
// The program passes its own; scripts with another header are refused.
struct InputScriptFormat {
    std::string header = "app-input";
};

// A recorded (or hand-written) input session: the seed, the screen size, every raw pointer, key
// and text event with the frame it was delivered in, and each frame's delta and clock reading.
// The text format is documented in docs/input.md; one statement a line, '#' starts a comment:
//
//   app-input 1                      (the header: InputScriptFormat, then the version)
//   seed 12345 drawn
//   screen 1080x1920
//   frame 1 0.0166666675 0.016666667535901
//   1 down 0 540 960
//   3 move 0 540 1100
//   4 up 0 540 1100
//   9 key Escape down
//   end 600
class InputScript {
public:
    struct Timing {
        float dt = 0;
        double clock = 0;
    };
    struct Entry {
        uint64_t frame = 0;
        Input::Observed event;
    };

    std::optional<uint64_t> seed;
    bool seedDrawn = false; // the recorded run drew its seed from the clock (and logged it)
    std::optional<Vec2> screen;
    std::map<uint64_t, Timing> timings;
    std::vector<Entry> events; // in delivery order
    std::optional<uint64_t> endFrame;

    // Errors name the file and the line: "taps.txt:7: expected 'down ID X Y'".
    static Result<InputScript> Parse(const std::string& text, const std::string& fileName,
                                     const InputScriptFormat& format = {});
    // A file larger than MaxBytes (or that never ends, like /dev/zero) is refused naming it.
    static Result<InputScript> Load(const std::string& path, const InputScriptFormat& format = {});
    // About four hours of recorded play.
    static constexpr size_t MaxBytes = size_t{64} << 20;
    std::string Write(const InputScriptFormat& format = {}) const;
    Status Save(const std::string& path, const InputScriptFormat& format = {}) const;
};

} // namespace engine

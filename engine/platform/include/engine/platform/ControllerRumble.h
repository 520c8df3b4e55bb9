#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// Plays a rumble pattern on the first connected game controller through SDL.
//
// SDL's game controller subsystem is started at the first Play (never before, so runs that never
// vibrate never touch it) and stopped when this object goes. With no controller connected a
// pattern still runs its course silently; a controller plugged in meanwhile is picked up at the
// next Play.
class ControllerRumble {
public:
    struct Segment {
        float seconds;
        uint16_t strength; // 0 is off, 0xFFFF the strongest
    };

    ControllerRumble();
    ~ControllerRumble();
    ControllerRumble(const ControllerRumble&) = delete;
    ControllerRumble& operator=(const ControllerRumble&) = delete;

    // Replaces whatever plays. repeat: the segment to loop back to after the last one, or -1 to
    // play once. A pattern that could never end a loop (no time in its repeated part) or whose
    // repeat index lies outside it is not played; false then.
    bool Play(std::vector<Segment> pattern, int repeat);
    void Stop();
    void Tick(float seconds);
    bool IsPlaying() const { return playing_; }

private:
    struct Device;
    void Apply();
    void SetMotors(uint16_t strength, float seconds);

    std::unique_ptr<Device> device_;
    std::vector<Segment> pattern_;
    int repeat_ = -1;
    size_t index_ = 0;
    float elapsed_ = 0;
    bool playing_ = false;
};

} // namespace engine

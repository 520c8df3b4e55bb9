#include "engine/platform/ControllerRumble.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cmath>

#include "engine/core/DriverAllocations.h"

namespace engine {
namespace {
// Motors are asked to run a little longer than a segment, so that they never lapse between two
// frames; the next segment (or the stop) takes over on time.
constexpr float kOverlapSeconds = 0.05f;
} // namespace

struct ControllerRumble::Device {
    bool tried = false;
    bool started = false;
    SDL_GameController* controller = nullptr;

    ~Device() {
        // After SDL_Quit (the window backend going first) the controller is already closed.
        if (started && !SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
        if (controller) {
            SDL_GameControllerRumble(controller, 0, 0, 0);
            SDL_GameControllerClose(controller);
        }
        if (started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    // SDL keeps what its controller subsystem allocates (its mapping tables, the joystick
    // drivers' state) for the life of the process.
    SDL_GameController* Acquire() {
        DriverAllocations driver;
        if (!tried) {
            tried = true;
#ifdef __EMSCRIPTEN__
            // Under node (the web build's tests) there is no browser whose gamepads SDL would ask.
            if (!EM_ASM_INT({ return typeof navigator != "undefined" && typeof window != "undefined"; }))
                return nullptr;
#endif
            started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        }
        if (!started) return nullptr;
        SDL_GameControllerUpdate();
        if (controller && !SDL_GameControllerGetAttached(controller)) {
            SDL_GameControllerClose(controller);
            controller = nullptr;
        }
        for (int i = 0; !controller && i < SDL_NumJoysticks(); ++i)
            if (SDL_IsGameController(i)) controller = SDL_GameControllerOpen(i);
        return controller;
    }
};

ControllerRumble::ControllerRumble() : device_(std::make_unique<Device>()) {}
ControllerRumble::~ControllerRumble() = default;

bool ControllerRumble::Play(std::vector<Segment> pattern, int repeat) {
    if (pattern.empty() || repeat < -1 || repeat >= static_cast<int>(pattern.size())) return false;
    float total = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (!(pattern[i].seconds >= 0)) return false;
        if (static_cast<int>(i) >= repeat) total += pattern[i].seconds;
    }
    if (!(total > 0)) return false;
    device_->Acquire();
    pattern_ = std::move(pattern);
    repeat_ = repeat;
    index_ = 0;
    elapsed_ = 0;
    playing_ = true;
    Apply();
    return true;
}

void ControllerRumble::Stop() {
    if (playing_) SetMotors(0, 0);
    playing_ = false;
    pattern_.clear();
}

void ControllerRumble::Tick(float seconds) {
    if (!playing_) return;
    if (device_->started) SDL_GameControllerUpdate();
    elapsed_ += seconds;
    bool changed = false;
    while (elapsed_ >= pattern_[index_].seconds) {
        elapsed_ -= pattern_[index_].seconds;
        changed = true;
        if (++index_ == pattern_.size()) {
            if (repeat_ < 0) {
                Stop();
                return;
            }
            index_ = static_cast<size_t>(repeat_);
        }
    }
    if (changed) Apply();
}

void ControllerRumble::Apply() {
    const Segment& s = pattern_[index_];
    SetMotors(s.strength, s.seconds - elapsed_);
}

void ControllerRumble::SetMotors(uint16_t strength, float seconds) {
    SDL_GameController* c = device_->controller;
    if (!c) return;
    const auto ms = strength == 0 ? 0u : static_cast<Uint32>(std::ceil((seconds + kOverlapSeconds) * 1000.0f));
    SDL_GameControllerRumble(c, strength, strength, ms);
}

} // namespace engine

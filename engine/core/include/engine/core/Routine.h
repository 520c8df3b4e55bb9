#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class RoutineScheduler;

// What a routine waits for. Every wait suspends until at least the next routine step (the next
// frame), also a wait of zero seconds or a predicate that is already true, so a routine that loops
// over waits can never spin inside one frame.
namespace wait {
struct NextFrame {};
struct Seconds {
    float seconds;
}; // scaled time
struct RealSeconds {
    float seconds;
}; // unscaled time
struct Until {
    std::function<bool()> predicate;
};
struct EndOfFrame {}; // after rendering, before deferred destroys
struct FixedStep {};  // after the next fixed step's PhysicsTick hooks
} // namespace wait

// Identifies a started routine, to stop it or to wait for it. Zero is "none".
struct RoutineHandle {
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

namespace detail {
enum class WaitKind { None, NextFrame, Seconds, RealSeconds, Until, EndOfFrame, FixedStep, Routine };
struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0;
    std::function<bool()> predicate;
    uint32_t routine = 0;
    uint64_t suspendedFrame = 0;
    uint64_t suspendedPass = 0;
};
} // namespace detail

// The return type of a routine: a C++20 coroutine run by the engine. Write a member function
// `Routine Blink() { while (true) { ...; co_await wait::Seconds{0.5f}; } }` and start it with
// Component::StartRoutine(Blink()). The first segment runs synchronously inside the start call.
// Awaiting another Routine starts it (owned by the same component) and waits until it ends;
// awaiting a RoutineHandle waits for that routine.
class Routine {
public:
    struct promise_type {
        detail::WaitState wait;
        RoutineScheduler* scheduler = nullptr;
        uint32_t id = 0;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;

        struct Awaiter {
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Awaiter await_transform(wait::NextFrame);
        Awaiter await_transform(wait::Seconds w);
        Awaiter await_transform(wait::RealSeconds w);
        Awaiter await_transform(wait::Until w);
        Awaiter await_transform(wait::EndOfFrame);
        Awaiter await_transform(wait::FixedStep);
        Awaiter await_transform(RoutineHandle other);
        Awaiter await_transform(Routine&& child);

    private:
        Awaiter Suspend(detail::WaitKind kind);
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;

    bool Valid() const { return static_cast<bool>(handle_); }
    // Hands the coroutine to the scheduler, which owns it from then on.
    std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    std::coroutine_handle<promise_type> handle_;
};

} // namespace engine

#pragma once
#include <coroutine>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

// Runs the routines of every component. Owned by the engine; resumed once per frame after Tick
// (end-of-frame waits after rendering, fixed-step waits after each fixed step's hooks).
//
// A routine may stop itself, or be stopped by what it does (destroying or deactivating its own
// component or object, StopAllRoutines): it stops running at once, the segment being resumed
// runs to its next wait or its end, and only then is its frame freed. Stopping a routine also
// stops the child routine it awaits (the one started by `co_await Child()`).
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();

    // Runs the first segment now; returns a null handle when it already finished.
    RoutineHandle Start(Routine routine, ObjectId owner);
    void Stop(RoutineHandle handle);
    void StopAllOf(ObjectId owner);
    bool IsRunning(RoutineHandle handle) const;
    size_t Count() const { return entries_.size(); }

    // frame: the engine's frame count; time values for the waits on seconds.
    void Step(uint64_t frame, double time, double unscaledTime);
    void StepEndOfFrame();
    void StepFixed();

private:
    friend struct Routine::promise_type;
    using Handle = std::coroutine_handle<Routine::promise_type>;
    struct Entry {
        uint32_t id;
        ObjectId owner;
        Handle handle;
        uint32_t child = 0;                  // the routine started by awaiting a Routine, stopped with this one
        const Object* ownerObject = nullptr; // named when the routine throws; alive while it runs
    };
    uint32_t Adopt(Routine routine, ObjectId owner);
    void Resume(uint32_t id);
    bool Ready(const Routine::promise_type& p, uint64_t frame, double time, double unscaledTime) const;
    void Finish(uint32_t id);
    bool IsResuming(Handle h) const;
    template <class Pred> void ResumeWhere(Pred&& ready);

    std::vector<Entry> entries_; // in start order, which is resumption order
    std::unordered_map<uint32_t, size_t> index_;
    uint32_t nextId_ = 1;
    uint64_t endOfFramePass_ = 0;
    uint64_t fixedPass_ = 0;
    uint64_t frame_ = 0;
    double time_ = 0;
    double unscaledTime_ = 0;
    bool compactPending_ = false;
    int stepping_ = 0;
    std::vector<Handle> resuming_; // routines inside resume() now, innermost last
};

} // namespace engine

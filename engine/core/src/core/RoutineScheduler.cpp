/*
 * Runs coroutines in segments between waits. A co_await records its condition in the promise, and
 * Step, StepEndOfFrame or StepFixed later resumes the routines whose condition holds. The
 * scheduler owns the coroutine frames; index_ maps a routine's id to its position in entries_ and
 * is also the test for whether it still runs. Routine code may start or stop routines, itself
 * included, so ids are looked up again after it has run, and dead entries stay until a pass can
 * compact the list.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/HookCall.h"
#include "engine/core/Log.h"

namespace engine {

// ---- promise ----

void Routine::promise_type::unhandled_exception() noexcept {
    // The routine ends; its component and the rest of the frame go on.
    const Object* owner = nullptr;
    // A routine stopped earlier in this same segment has already left index_, so its report names
    // no owner.
    if (scheduler)
        if (auto it = scheduler->index_.find(id); it != scheduler->index_.end())
            owner = scheduler->entries_[it->second].ownerObject;
    ReportCurrentException(owner, "a routine");
}

Routine::promise_type::Awaiter Routine::promise_type::Suspend(detail::WaitKind kind) {
    wait.kind = kind;
    // Ready demands a later frame than this one, so even a wait of zero seconds lasts at least
    // until the next frame.
    if (auto* e = Engine::TryCurrent()) { wait.suspendedFrame = e->TimeData().frameCount; }
    return {};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(wait::NextFrame) {
    return Suspend(detail::WaitKind::NextFrame);
}
Routine::promise_type::Awaiter Routine::promise_type::await_transform(wait::Seconds w) {
    auto* e = Engine::TryCurrent();
    // The deadline is fixed at suspension: at time 10.0 a wait of 0.5 ends in the first step whose
    // time is 10.5 or more. RealSeconds does the same on the unscaled clock.
    wait.until = (e ? e->TimeData().time : 0.0) + static_cast<double>(w.seconds);
    return Suspend(detail::WaitKind::Seconds);
}
Routine::promise_type::Awaiter Routine::promise_type::await_transform(wait::RealSeconds w) {
    auto* e = Engine::TryCurrent();
    wait.until = (e ? e->TimeData().unscaledTime : 0.0) + static_cast<double>(w.seconds);
    return Suspend(detail::WaitKind::RealSeconds);
}
Routine::promise_type::Awaiter Routine::promise_type::await_transform(wait::Until w) {
    wait.predicate = std::move(w.predicate);
    return Suspend(detail::WaitKind::Until);
}
Routine::promise_type::Awaiter Routine::promise_type::await_transform(wait::EndOfFrame) {
    // Stamps the pass counter instead of relying on the frame, which lets StepEndOfFrame tell
    // waits made before a pass from those made during it.
    if (scheduler) wait.suspendedPass = scheduler->endOfFramePass_;
    return Suspend(detail::WaitKind::EndOfFrame);
}
Routine::promise_type::Awaiter Routine::promise_type::await_transform(wait::FixedStep) {
    if (scheduler) wait.suspendedPass = scheduler->fixedPass_;
    return Suspend(detail::WaitKind::FixedStep);
}
Routine::promise_type::Awaiter Routine::promise_type::await_transform(RoutineHandle other) {
    wait.routine = other.id;
    return Suspend(detail::WaitKind::Routine);
}
Routine::promise_type::Awaiter Routine::promise_type::await_transform(Routine&& child) {
    RoutineHandle h;
    if (scheduler) {
        ObjectId owner;
        auto it = scheduler->index_.find(id);
        if (it != scheduler->index_.end()) owner = scheduler->entries_[it->second].owner;
        // Start runs the child up to its first wait before returning, under the parent's owner. If
        // the child is already over, the handle is empty and the parent continues in a later
        // frame.
        h = scheduler->Start(std::move(child), owner);
        // The child's first segment may have stopped this routine (it destroyed the component).
        it = scheduler->index_.find(id);
        // Recording the child lets Finish stop it together with the parent. If the parent is
        // already gone, the child is stopped at once, since nothing waits for it.
        if (it != scheduler->index_.end()) scheduler->entries_[it->second].child = h.id;
        else if (h) scheduler->Stop(h);
    }
    wait.routine = h.id;
    return Suspend(detail::WaitKind::Routine);
}

// ---- scheduler ----

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_)
        if (e.handle) e.handle.destroy();
}

// Takes the coroutine frame over from the Routine object; from here on Finish, Resume or the
// destructor must destroy it.
uint32_t RoutineScheduler::Adopt(Routine routine, ObjectId owner) {
    Handle h = routine.Release();
    const uint32_t id = nextId_++;
    h.promise().scheduler = this;
    h.promise().id = id;
    index_[id] = entries_.size();
    entries_.push_back({id, owner, h, 0, ObjectTable::Resolve(owner)});
    return id;
}

RoutineHandle RoutineScheduler::Start(Routine routine, ObjectId owner) {
    if (!routine.Valid()) return {};
    const uint32_t id = Adopt(std::move(routine), owner);
    Resume(id);
    // A routine that ends in its first segment yields an empty handle, so a non-empty one means it
    // is suspended and still running.
    return IsRunning({id}) ? RoutineHandle{id} : RoutineHandle{};
}

void RoutineScheduler::Resume(uint32_t id) {
    auto it = index_.find(id);
    if (it == index_.end()) return;
    // The handle is copied because the segment may start routines and reallocate entries_, which
    // would invalidate a reference to the entry.
    Handle h = entries_[it->second].handle;
    // Cleared before resuming, because the next co_await fills it in during the segment.
    h.promise().wait = {};
    ++stepping_;
    // While listed here the frame is on the call stack, and Finish must not destroy it.
    resuming_.push_back(h);
    EnterHook();
    h.resume();
    LeaveHook();
    resuming_.pop_back();
    --stepping_;
    if (!IsRunning({id})) {
        // Stopped during its own segment: Finish left the frame alone while it ran.
        h.destroy();
        return;
    }
    // The handle has left resuming_ by now, so Finish can destroy the frame of a routine that ran
    // to its end.
    if (h.done()) Finish(id);
}

bool RoutineScheduler::IsResuming(Handle h) const {
    return std::find(resuming_.begin(), resuming_.end(), h) != resuming_.end();
}

void RoutineScheduler::Finish(uint32_t id) {
    auto it = index_.find(id);
    if (it == index_.end()) return;
    Entry& e = entries_[it->second];
    Handle h = e.handle;
    const uint32_t child = e.child;
    // The entry is emptied and its id erased before any frame is destroyed, so a destructor that
    // stops this routine again finds nothing to do. The handle and child id were copied first
    // because such code may also change entries_.
    e.handle = {};
    index_.erase(it);
    compactPending_ = true;
    if (child) Finish(child);
    // A routine stopped from inside its own segment (or a child's) is still on the stack: Resume
    // frees its frame when the segment returns. Destroying a frame runs the destructors of the
    // routine's locals, which may stop others.
    if (h && !IsResuming(h)) h.destroy();
}

void RoutineScheduler::Stop(RoutineHandle handle) { Finish(handle.id); }

void RoutineScheduler::StopAllOf(ObjectId owner) {
    // Ids are collected first because Finish can run destructors that change entries_ during the
    // walk.
    std::vector<uint32_t> ids;
    for (auto& e : entries_)
        if (e.handle && e.owner == owner) ids.push_back(e.id);
    for (uint32_t id : ids) Finish(id);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const { return index_.count(handle.id) != 0; }

bool RoutineScheduler::Ready(const Routine::promise_type& p, uint64_t frame, double time, double unscaledTime) const {
    const auto& w = p.wait;
    const bool laterFrame = frame > w.suspendedFrame;
    switch (w.kind) {
    case detail::WaitKind::None:
    case detail::WaitKind::NextFrame: return laterFrame;
    case detail::WaitKind::Seconds: return laterFrame && time >= w.until;
    case detail::WaitKind::RealSeconds: return laterFrame && unscaledTime >= w.until;
    // The predicate is called only from the frame after the suspension, once per Step. An empty
    // predicate acts like NextFrame.
    case detail::WaitKind::Until: return laterFrame && (!w.predicate || w.predicate());
    // An id that has ended or was never running counts as finished, so waiting on it costs one
    // frame and cannot hang.
    case detail::WaitKind::Routine: return laterFrame && !IsRunning({w.routine});
    case detail::WaitKind::EndOfFrame:
    // These two kinds have their own passes, so the ordinary Step must not resume them.
    case detail::WaitKind::FixedStep: return false;
    }
    return false;
}

template <class Pred> void RoutineScheduler::ResumeWhere(Pred&& ready) {
    // Routines started during this pass wait for the next one: iterate the ids present now.
    std::vector<uint32_t> ids;
    ids.reserve(entries_.size());
    for (auto& e : entries_)
        if (e.handle) ids.push_back(e.id);
    for (uint32_t id : ids) {
        auto it = index_.find(id);
        // A routine resumed earlier in this pass may have stopped this one.
        if (it == index_.end()) continue;
        Entry& e = entries_[it->second];
        // A routine whose owner no longer resolves is ended without another segment. One started
        // with an empty owner id is tied to no object and goes on.
        if (!ObjectTable::Resolve(e.owner) && e.owner) {
            Finish(id);
            continue;
        }
        if (ready(e.handle.promise())) Resume(id);
    }
    // Compaction waits until no segment is running. Removal shifts positions, so index_ is
    // rebuilt: with ids 1, 2, 3 and 2 dead, id 3 moves from position 2 to 1.
    if (compactPending_ && stepping_ == 0) {
        std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
        index_.clear();
        for (size_t i = 0; i < entries_.size(); ++i) index_[entries_[i].id] = i;
        compactPending_ = false;
    }
}

void RoutineScheduler::Step(uint64_t frame, double time, double unscaledTime) {
    frame_ = frame;
    time_ = time;
    unscaledTime_ = unscaledTime;
    ResumeWhere([&](const Routine::promise_type& p) { return Ready(p, frame, time, unscaledTime); });
}

void RoutineScheduler::StepEndOfFrame() {
    // The counter rises before anything resumes. In pass 3 it becomes 4, so a routine that waits
    // again during the pass is stamped 4, fails 4 <= 3, and runs in the next pass instead of twice
    // in this one.
    const uint64_t pass = endOfFramePass_++;
    ResumeWhere([&](const Routine::promise_type& p) {
        return p.wait.kind == detail::WaitKind::EndOfFrame && p.wait.suspendedPass <= pass;
    });
}

void RoutineScheduler::StepFixed() {
    // Works like the end-of-frame counter. No frame number is compared, so with several fixed
    // steps in one frame a waiting routine can advance once in each.
    const uint64_t pass = fixedPass_++;
    ResumeWhere([&](const Routine::promise_type& p) {
        return p.wait.kind == detail::WaitKind::FixedStep && p.wait.suspendedPass <= pass;
    });
}

} // namespace engine

/*
 * Advances tweens and sequences held as nodes in a slot table and reached through handles that
 * pair a slot with a generation. In the Late phase Run steps each playing top-level node: SetTime
 * starts it when its delay is over, Evaluate splits the time into loop and local time, then
 * ApplyTweener writes a value or SequenceGoto moves the elements, which go through SetTime again.
 * User callbacks can create, change or kill tweens in the middle of this, so the code tests alive
 * again after calls that may run one. Kill only marks a node dead and queues its slot; Flush later
 * clears the node and frees the slot.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Check.h"
#include "engine/core/Engine.h"
#include "engine/core/HookCall.h"
#include "engine/core/Log.h"
#include "tween/TweenImpl.h"

namespace engine {
namespace tweening {

// Stores the rotation as start plus an axis and angle, so that Apply can scale the angle. A
// relative end is start * given, which turns in the start's own frame.
void RotationValue::Capture(bool relative) {
    start_ = glm::normalize(get_());
    const Quat end = glm::normalize(relative ? start_ * given_ : given_);
    Quat delta = glm::normalize(glm::inverse(start_) * end);
    // q and -q are the same rotation, and w is the cosine of half the angle. A 270 degree turn has
    // w = -0.707; negated, it is a 90 degree turn about the opposite axis.
    if (delta.w < 0) delta = -delta; // the short way round
    angle_ = glm::angle(delta);
    // A turn of almost no angle has no usable axis, so any unit vector serves.
    axis_ = angle_ > 1e-6f ? glm::axis(delta) : Vec3(0, 1, 0);
}

// Whole loops add whole angles: with an angle of 90 degrees, loop 2 and k 0.5 give 225 degrees
// from the start.
void RotationValue::Apply(float k, int64_t loop) {
    const float angle = angle_ * (static_cast<float>(loop) + k);
    set_(glm::normalize(start_ * glm::angleAxis(angle, axis_)));
}

// Clears the node for reuse. The generation must survive, or handles to the previous tween could
// resolve again; the emptied lists are moved out and back to keep their storage.
void Node::Reset() {
    const uint32_t keepGeneration = generation, keepSlot = slot;
    auto keepChildren = std::move(children);
    auto keepCallbacks = std::move(callbacks);
    keepChildren.clear();
    keepCallbacks.clear();
    *this = Node{};
    generation = keepGeneration;
    slot = keepSlot;
    children = std::move(keepChildren);
    callbacks = std::move(keepCallbacks);
}

} // namespace tweening

using tweening::Kind;
using Node = tweening::Node;

namespace {
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// A frame that crosses more loop ends than this reports only this many step completions.
constexpr int64_t kMaxStepCallbacksPerUpdate = 1000;

// A zero duration does not count as endless, since its loops would all end at the same instant.
bool Endless(const Node& n) { return n.loops < 0 && n.duration > 0; }
// Zero loops play once, as do negative loops with no duration. For an endless node the result is
// negative, so callers test Endless before using it.
int64_t LoopCount(const Node& n) { return n.loops == 0 || (n.loops < 0 && n.duration <= 0) ? 1 : n.loops; }
} // namespace

// Slot 0 holds a placeholder, which lets 0 mean "no parent" and "no tween".
TweenSystem::Impl::Impl() { nodes.push_back(std::make_unique<Node>()); }

// Gives null for a handle whose tween has died, even if its slot is in use again, because the
// generations differ.
Node* TweenSystem::Impl::Resolve(const Tween& handle) {
    if (handle.Slot() == 0 || handle.Slot() >= nodes.size()) return nullptr;
    Node* n = nodes[handle.Slot()].get();
    return n->alive && n->generation == handle.Generation() ? n : nullptr;
}

Tween TweenSystem::Impl::HandleOf(uint32_t slot) const { return Tween(slot, nodes[slot]->generation); }

// Takes the slot freed last before growing the table. Nodes are held by pointer, so a Node& up the
// call stack stays valid when a callback creates tweens and the table reallocates.
Tween TweenSystem::Impl::Create(Kind kind, std::unique_ptr<tweening::Value> value, double duration, Object* target) {
    uint32_t slot;
    if (!freeSlots.empty()) {
        slot = freeSlots.back();
        freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(nodes.size());
        nodes.push_back(std::make_unique<Node>());
    }
    Node& n = *nodes[slot];
    n.slot = slot;
    n.alive = true;
    n.kind = kind;
    n.duration = std::max(0.0, duration);
    n.value = std::move(value);
    n.recyclable = recycleByDefault;
    if (target) n.target = Ref<Object>(target);
    // Elements of sequences enter this list too; Run drops them once they have a parent.
    top.push_back(HandleOf(slot));
    return HandleOf(slot);
}

// Runs a user callback on behalf of the link or, failing that, the target. The node may be dead on
// return.
void TweenSystem::Impl::Fire(Node& n, std::function<void()>& callback) {
    if (!callback || quiet || !n.alive) return;
    auto call = callback; // the callback may replace itself or kill its tween
    const Object* owner = n.link.Get() ? n.link.Get() : n.target.Get();
    CallHook(owner, "a tween callback", call);
}

void TweenSystem::Impl::Flush() {
    while (!pendingRelease.empty()) {
        const uint32_t slot = pendingRelease.back();
        pendingRelease.pop_back();
        Node& n = *nodes[slot];
        if (n.recyclable) {
            n.Reset();
        } else {
            // The replacement node takes over the generation, so old handles to this slot stay
            // unresolvable.
            const uint32_t generation = n.generation;
            nodes[slot] = std::make_unique<Node>();
            nodes[slot]->generation = generation;
            nodes[slot]->slot = slot;
        }
        freeSlots.push_back(slot);
    }
}

// ---- killing ----

void TweenSystem::Impl::Kill(Node& n, bool complete) {
    if (!n.alive) return;
    Busy guard(*this);
    // Only a top-level node can be completed first. Completing may already kill it, through
    // auto-kill or a callback, hence the second alive test.
    if (complete && n.parent == 0) Complete(n);
    if (!n.alive) return;
    // Marked dead before the elements and onKill are handled, so a nested Kill of the same node
    // returns at once and its handle no longer resolves.
    n.alive = false;
    if (++n.generation == 0) n.generation = 1; // 0 is never a live generation
    // The parent may now end earlier, so its stored end can't be relied on by the next Add.
    if (n.parent != 0) At(n.parent).durationStale = true;
    for (auto& c : n.children) {
        Node& child = At(c.slot);
        if (child.alive && child.generation == c.generation) Kill(child, false);
    }
    // Called directly because Fire refuses nodes that are no longer alive.
    if (n.onKill && !quiet) {
        auto call = n.onKill;
        call();
    }
    // The slot is only queued, since callers up the stack may still hold a reference to this node.
    pendingRelease.push_back(n.slot);
}

// Also kills matching elements inside sequences, which are not completed even when complete is
// set. The size is read anew each round because callbacks can add nodes.
int TweenSystem::Impl::KillTarget(ObjectId target, bool complete) {
    Busy guard(*this);
    int count = 0;
    for (uint32_t s = 1; s < nodes.size(); ++s) {
        Node& n = *nodes[s];
        if (n.alive && n.target.Id() == target) {
            Kill(n, complete);
            ++count;
        }
    }
    return count;
}

void TweenSystem::Impl::KillAllNodes(bool complete) {
    Busy guard(*this);
    // Elements are skipped here, as Kill takes them down with their sequence.
    for (uint32_t s = 1; s < nodes.size(); ++s)
        if (nodes[s]->alive && nodes[s]->parent == 0) Kill(*nodes[s], complete);
}

bool TweenSystem::Impl::CheckTarget(Node& n) {
    // A reference that is set but resolves to nothing means that the object has been destroyed.
    const bool linkDead = n.link.IsSet() && !n.link;
    const bool targetDead = n.target.IsSet() && !n.target;
    if (!linkDead && !targetDead) return true;
    BW_VERIFY(!targetDead || linkDead || safeMode, "Tweens",
              "a tween's target was destroyed while the tween was alive; the tween is killed (kill tweens with "
              "their target, or turn on safe mode in Tweens::Init)");
    // A nested tween goes alone; its sequence plays on.
    Kill(n, false);
    return false;
}

// ---- timeline ----

double TweenSystem::Impl::Total(Node& n) {
    if (n.kind == Kind::Sequence) RecomputeDuration(n);
    return TotalAsKnown(n);
}

// The delay is counted once, not per loop: delay 1, duration 2 and 3 loops give 7. Uses the stored
// duration without visiting elements.
double TweenSystem::Impl::TotalAsKnown(const Node& n) {
    if (Endless(n)) return kInfinity;
    return n.delay + n.duration * static_cast<double>(LoopCount(n));
}

void TweenSystem::Impl::RecomputeDuration(Node& seq) {
    // baseEnd stands in for elements already released, so the end doesn't move back when they go.
    // One endless element makes the end infinite.
    double end = seq.baseEnd;
    elementVisits += seq.children.size();
    for (auto& c : seq.children) {
        Node& child = At(c.slot);
        if (!child.alive || child.generation != c.generation) continue;
        end = std::max(end, c.start + Total(child));
    }
    seq.duration = end;
    seq.durationStale = false;
}

// The start value is read here, not at creation, so changes made before the tween starts are
// respected. Returns false if the target is gone or onStart killed the node.
bool TweenSystem::Impl::Start(Node& n) {
    if (!CheckTarget(n)) return false;
    n.started = true;
    if (n.value) n.value->Capture(n.relative);
    Fire(n, n.onStart);
    return n.alive;
}

// Places the node at t, which includes the delay. A node not yet started does nothing inside its
// delay; a started one moved back there is evaluated at 0.
void TweenSystem::Impl::SetTime(Node& n, double t) {
    if (!n.alive) return;
    if (n.kind == Kind::Sequence) RecomputeDuration(n);
    n.time = std::max(0.0, t);
    if (!n.started) {
        if (n.time < n.delay) return;
        if (!Start(n)) return;
    }
    Evaluate(n, std::max(0.0, n.time - n.delay));
}

// With duration 2 and 3 loops, elapsed 5 gives loop 2, local 1 and 2 loops done. Elapsed 6 or more
// stays at the end of loop 2, with 3 done and the time cut to the exact end. A zero duration is
// finished at once, so the division below never sees 0.
void TweenSystem::Impl::Evaluate(Node& n, double elapsed) {
    const double dur = n.duration;
    const bool endless = Endless(n);
    const int64_t loops = LoopCount(n);
    const double span = endless ? kInfinity : dur * static_cast<double>(loops);
    const bool finished = !endless && elapsed >= span;
    int64_t loop, done;
    double local;
    if (finished) {
        loop = loops - 1;
        local = dur;
        done = loops;
        n.time = n.delay + span;
    } else if (!std::isfinite(dur)) {
        // A sequence holding an endless element never reaches its end: one loop that goes on.
        loop = 0;
        local = elapsed;
        done = 0;
    } else {
        loop = static_cast<int64_t>(std::floor(elapsed / dur));
        local = elapsed - static_cast<double>(loop) * dur;
        done = loop;
    }
    if (n.kind == Kind::Tweener) ApplyTweener(n, loop, local);
    else SequenceGoto(n, loop, local);
    if (!n.alive) return;

    // The count is stored before callbacks run. Moving backwards makes done smaller than before,
    // and no step completion is reported.
    const int64_t before = n.loopsDone;
    n.loopsDone = done;
    Fire(n, n.onUpdate);
    for (int64_t i = before; i < done && i < before + kMaxStepCallbacksPerUpdate && n.alive; ++i)
        Fire(n, n.onStepComplete);
    if (!n.alive) return;
    if (finished) {
        if (!n.complete) {
            n.complete = true;
            // The completion callback may join the next step into a kept sequence: only what
            // finished before it is released.
            const bool kept = n.kind == Kind::Sequence && n.parent == 0 && (n.link.IsSet() || !n.autoKill);
            std::vector<tweening::Child> played;
            if (kept) played = n.children;
            // Taken before onComplete, which may add elements and so lengthen the duration.
            const double finishedEnd = n.duration;
            Fire(n, n.onComplete);
            if (n.alive && kept) ReleaseFinishedChildren(n, played, finishedEnd);
        }
    } else {
        // Moving back from the end clears the flag, so completion is reported again when the end
        // is next reached.
        n.complete = false;
    }
}

void TweenSystem::Impl::ApplyTweener(Node& n, int64_t loop, double local) {
    float t = n.duration > 0 ? static_cast<float>(local / n.duration) : 1.0f;
    // Odd loops run backwards, so a Yoyo tween of 2 loops finishes with t = 0, at its start value.
    if (n.loopType == LoopType::Yoyo && (loop & 1)) t = 1.0f - t;
    float k;
    if (n.ease == Ease::Custom && n.curve) k = n.curve(std::clamp(t, 0.0f, 1.0f));
    else k = EvaluateEase(n.ease, t);
    // Checked just before writing, since an earlier callback in the same step may have destroyed
    // the target.
    if (!CheckTarget(n)) return;
    if (n.value) n.value->Apply(k, n.loopType == LoopType::Incremental ? loop : 0);
}

void TweenSystem::Impl::SequenceGoto(Node& seq, int64_t loop, double local) {
    const double dur = seq.duration;
    const bool yoyo = seq.loopType == LoopType::Yoyo;
    const double target = yoyo && (loop & 1) ? dur - local : local;
    // However many loops were crossed, only the one last shown is played to its end.
    if (seq.evaluated && loop > seq.lastLoop) {
        // Finish the loop that ended, then (restarting loops) rewind the elements for the next.
        MoveChildren(seq, yoyo && (seq.lastLoop & 1) ? 0.0 : dur);
        if (!seq.alive) return;
        if (!yoyo) {
            // Rewinding is bookkeeping, so it must not reach user callbacks. The old value is
            // restored because the caller may be quiet already.
            const bool wasQuiet = quiet;
            quiet = true;
            MoveChildren(seq, 0.0);
            quiet = wasQuiet;
            if (!seq.alive) return;
            for (auto& cb : seq.callbacks) cb.fired = false;
        }
    }
    seq.lastLoop = loop;
    MoveChildren(seq, target);
    if (!seq.alive) return;
    // Indexed, with the size read each round, because a callback may add to this list or kill the
    // sequence.
    for (size_t i = 0; i < seq.callbacks.size() && seq.alive; ++i) {
        auto& cb = seq.callbacks[i];
        if (target >= cb.time && !cb.fired) {
            cb.fired = true;
            if (!quiet && cb.call) {
                auto call = cb.call;
                const Object* owner = seq.link.Get() ? seq.link.Get() : seq.target.Get();
                CallHook(owner, "a sequence callback", call);
            }
        } else if (target < cb.time) {
            cb.fired = false;
        }
    }
    seq.evaluated = true;
}

void TweenSystem::Impl::MoveChildren(Node& seq, double local) {
    // Drop elements that were killed.
    std::erase_if(seq.children, [&](const tweening::Child& c) {
        const Node& child = At(c.slot);
        return !child.alive || child.generation != c.generation;
    });
    // Going back visits the elements in reverse, so where several write the same property the
    // earliest has the last word.
    const bool forward = !seq.evaluated || local >= seq.lastLocal;
    seq.lastLocal = local;
    const size_t count = seq.children.size();
    for (size_t k = 0; k < count && seq.alive; ++k) {
        const size_t i = forward ? k : count - 1 - k;
        if (i >= seq.children.size()) continue; // the list changed under a callback
        // A copy, as callbacks in SetTime may insert elements and move the list's storage.
        const tweening::Child c = seq.children[i];
        Node& child = At(c.slot);
        if (!child.alive || child.generation != c.generation) continue;
        // An element at 2 with total 3 gets time 2 when the sequence is at 4, and stays at 3 from
        // 5 onwards.
        const double t = std::clamp(local - c.start, 0.0, Total(child));
        if (child.touched && t == child.time) continue; // nothing moves: leave its values alone
        child.touched = true;
        SetTime(child, t);
    }
}

// Gives endless nodes a finite loop count so that Complete has an end to go to. An element at 1
// with duration 4, in a sequence at 7, has played 6: floor(1.5) + 1 = 2 loops, ending at 9.
void TweenSystem::Impl::FinishEndless(Node& n) {
    if (n.kind == Kind::Sequence)
        for (auto& c : n.children) {
            Node& child = At(c.slot);
            if (child.alive && child.generation == c.generation) {
                if (Endless(child)) {
                    // Let it finish the loop it plays: its sequence needs a finite end.
                    const double played = std::max(0.0, n.lastLocal - c.start - child.delay);
                    child.loops = static_cast<int32_t>(
                        std::min<double>(std::floor(played / child.duration) + 1, std::numeric_limits<int32_t>::max()));
                }
                FinishEndless(child);
            }
        }
    if (Endless(n))
        n.loops = static_cast<int32_t>(std::min<int64_t>(n.loopsDone + 1, std::numeric_limits<int32_t>::max()));
}

void TweenSystem::Impl::Complete(Node& n) {
    if (!n.alive || n.parent != 0 || n.complete) return;
    Busy guard(*this);
    // Must come before Total, which would be infinite otherwise.
    FinishEndless(n);
    const double total = Total(n);
    SetTime(n, total);
    if (n.alive && n.complete && n.autoKill && !n.link.IsSet()) Kill(n, false);
}

void TweenSystem::Impl::Restart(Node& n, bool play) {
    if (!n.alive || n.parent != 0) return;
    Busy guard(*this);
    const bool wasQuiet = quiet;
    quiet = true; // going back fires no callbacks
    if (n.started) SetTime(n, 0.0);
    else n.time = 0;
    quiet = wasQuiet;
    if (!n.alive) return;
    // Reset after SetTime, because evaluating a zero-length tween at 0 marks it complete again.
    n.complete = false;
    n.loopsDone = 0;
    n.playing = play;
}

void TweenSystem::Impl::ReleaseFinishedChildren(Node& seq, const std::vector<tweening::Child>& finished,
                                                double finishedEnd) {
    // A sequence that stays after completing keeps only its end time: its finished elements are
    // released so that a long-lived sequence does not grow with every element ever joined.
    // Elements and callbacks added since it completed (by its completion callback) stay and play.
    seq.baseEnd = std::max(seq.baseEnd, finishedEnd);
    for (auto& c : finished) {
        Node& child = At(c.slot);
        if (child.alive && child.generation == c.generation) Kill(child, false);
    }
    std::erase_if(seq.children, [&](const tweening::Child& c) {
        const Node& child = At(c.slot);
        return !child.alive || child.generation != c.generation;
    });
    std::erase_if(seq.callbacks, [](const tweening::TimedCallback& cb) { return cb.fired; });
}

// Places an element in a sequence and makes the sequence its parent. Appends and joins start no
// earlier than the playhead: appending to a sequence of length 3 that stands at 5 starts at 5.
void TweenSystem::Impl::Add(Node& seq, Node& element, int mode, double time) {
    Busy guard(*this);
    const double now = seq.started ? seq.lastLocal : 0.0;
    // The end is worked out from every element only where it is needed (an append) or no longer
    // known; otherwise a new element can only move it later. So joining N elements costs N, not N².
    if (mode == 0 || seq.durationStale) RecomputeDuration(seq);
    double start = 0;
    switch (mode) {
    case 0: start = std::max(seq.duration, now); break;       // append
    case 1: start = std::max(seq.lastAddedStart, now); break; // join
    default: start = std::max(0.0, time); break;              // insert
    }
    const uint32_t elementSlot = element.slot;
    element.parent = seq.slot;
    element.fresh = false;
    element.touched = false;
    // The last field marks an element added right at the playhead of a started sequence; Run then
    // moves its start by the next step.
    tweening::Child child{elementSlot, element.generation, start, seq.started && start == now};
    // Inserting after equal starts keeps elements with the same start in the order they were
    // added.
    auto at = std::upper_bound(seq.children.begin(), seq.children.end(), start,
                               [](double s, const tweening::Child& c) { return s < c.start; });
    seq.children.insert(at, child);
    seq.lastAddedStart = start;
    seq.duration = std::max(seq.duration, start + Total(element));
    if (seq.complete && TotalAsKnown(seq) > seq.time) seq.complete = false; // plays on to its new end
}

void TweenSystem::Impl::Run(float dt) {
    Busy guard(*this);
    Engine* engine = Engine::TryCurrent();
    const double unscaled = engine ? engine->TimeData().unscaledDeltaTime : dt;
    // Callbacks may append to this list, so it is indexed and trimmed only after the loop. Tweens
    // made meanwhile are reached in the same pass.
    for (size_t i = 0; i < top.size(); ++i) {
        const Tween h = top[i];
        Node* n = Resolve(h);
        if (!n || n->parent != 0) continue;
        if (!CheckTarget(*n)) continue;
        if (!n->playing || n->complete) continue;
        // A new tween's first step takes no time, so it shows its start value before it moves.
        const double d = n->fresh ? 0.0 : (n->ignoreTimeScale ? unscaled : static_cast<double>(dt));
        n->fresh = false;
        if (n->kind == Kind::Sequence)
            for (auto& c : n->children)
                if (c.fresh) {
                    // An element joined at 2.0 before a step of 0.02 now starts at 2.02, exactly
                    // where the playhead lands, so it begins at its own time 0.
                    c.start += d;
                    c.fresh = false;
                }
        SetTime(*n, n->time + d);
        if (n->alive && n->complete && n->autoKill && !n->link.IsSet()) Kill(*n, false);
    }
    std::erase_if(top, [&](const Tween& h) {
        const Node* n = Resolve(h);
        return !n || n->parent != 0;
    });
}

// ---- the system ----

TweenSystem::TweenSystem() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
TweenSystem::~TweenSystem() = default;

void TweenSystem::Run(FramePhase phase, float dt) {
    if (phase == FramePhase::Late) impl_->Run(dt);
}

void TweenSystem::Shutdown() {
    // Set first, so that no tween callback runs during teardown.
    impl_->quiet = true;
    impl_->KillAllNodes(false);
}

// Recycling applies to tweens created from now on; safe mode also affects those already alive.
void TweenSystem::SetDefaults(bool recycleAllByDefault, bool useSafeMode) {
    impl_->recycleByDefault = recycleAllByDefault;
    impl_->safeMode = useSafeMode;
}

bool TweenSystem::SafeMode() const { return impl_->safeMode; }
bool TweenSystem::RecycleByDefault() const { return impl_->recycleByDefault; }

} // namespace engine

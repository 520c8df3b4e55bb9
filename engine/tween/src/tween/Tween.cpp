/*
 * Turns calls on a tween or sequence handle into changes to the node behind it. Setters write node
 * fields directly, while restarting, completing, killing and adding elements are passed on to the
 * system's Impl. The handle is resolved again on every call through the current engine, so with no
 * engine or no TweenSystem it behaves like a stale one. Configuration calls and sequence edits
 * report a handle that does not resolve; control calls and queries stay quiet, and queries then
 * give false or zero.
 */
#include "engine/tween/Tween.h"

#include <string>

#include "engine/core/Check.h"
#include "engine/tween/Sequence.h"
#include "tween/TweenImpl.h"

namespace engine {
namespace {

// Only looks the system up and does not add it, so the result is null until something else has
// added a TweenSystem to the current engine.
TweenSystem::Impl* System() {
    Engine* e = Engine::TryCurrent();
    TweenSystem* s = e ? e->FindSystem<TweenSystem>() : nullptr;
    return s ? &s->Internals() : nullptr;
}

tweening::Node* Find(const Tween& h) {
    auto* s = System();
    return s ? s->Resolve(h) : nullptr;
}

// Configuration of a killed tween is a fault in the caller: it still holds a handle it should
// have dropped (or checked with IsActive).
tweening::Node* FindToConfigure(const Tween& h, const char* what) {
    // The report carries the name of the calling method, and the null result lets each setter skip
    // its write with a plain if.
    tweening::Node* n = Find(h);
    BW_CHECK_OR(n != nullptr, nullptr, std::string("Tween::") + what,
                "the tween was killed (or never made); the call is ignored. Check IsActive() first.");
    return n;
}

} // namespace

Tween& Tween::SetDelay(float seconds) {
    // A negative delay is stored as 0, so the tween's time never has to start below zero.
    if (auto* n = FindToConfigure(*this, "SetDelay")) n->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto* n = FindToConfigure(*this, "SetEase")) {
        if (!BW_VERIFY(IsValidEase(static_cast<int32_t>(ease)), "Tween::SetEase",
                       std::to_string(static_cast<int32_t>(ease)) + " is not an ease kind; Linear is used"))
            ease = Ease::Linear;
        n->ease = ease;
    }
    return *this;
}

Tween& Tween::SetEase(EaseFunction curve) {
    if (auto* n = FindToConfigure(*this, "SetEase")) {
        n->curve = std::move(curve);
        // Tests n->curve because the parameter has just been moved from. An empty function selects
        // Linear, so Custom is not paired here with a curve that cannot be called.
        n->ease = n->curve ? Ease::Custom : Ease::Linear;
    }
    return *this;
}

Tween& Tween::SetLoops(int32_t count, LoopType type) {
    if (auto* n = FindToConfigure(*this, "SetLoops")) {
        if (!BW_VERIFY(IsValidLoopType(static_cast<int32_t>(type)), "Tween::SetLoops",
                       std::to_string(static_cast<int32_t>(type)) + " is not a loop kind; the tween plays once")) {
            type = LoopType::Restart;
            count = 1;
        }
        // Every negative count becomes -1, the one mark for endless: -5 is stored as -1. Zero is
        // stored unchanged.
        n->loops = count < 0 ? -1 : count;
        n->loopType = type;
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (auto* n = FindToConfigure(*this, "SetRelative")) n->relative = relative;
    return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    if (auto* n = FindToConfigure(*this, "SetUpdate")) n->ignoreTimeScale = ignoreTimeScale;
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (auto* n = FindToConfigure(*this, "SetAutoKill")) n->autoKill = autoKill;
    return *this;
}

Tween& Tween::SetTarget(Object& target) {
    if (auto* n = FindToConfigure(*this, "SetTarget")) n->target = Ref<Object>(target);
    return *this;
}

Tween& Tween::SetLink(Object& owner) {
    // Only the link is recorded; the autoKill flag and the target keep their values.
    if (auto* n = FindToConfigure(*this, "SetLink")) n->link = Ref<Object>(owner);
    return *this;
}

Tween& Tween::SetRecyclable(bool recyclable) {
    if (auto* n = FindToConfigure(*this, "SetRecyclable")) n->recyclable = recyclable;
    return *this;
}

Tween& Tween::OnStart(Callback callback) {
    if (auto* n = FindToConfigure(*this, "OnStart")) n->onStart = std::move(callback);
    return *this;
}
Tween& Tween::OnUpdate(Callback callback) {
    if (auto* n = FindToConfigure(*this, "OnUpdate")) n->onUpdate = std::move(callback);
    return *this;
}
Tween& Tween::OnStepComplete(Callback callback) {
    if (auto* n = FindToConfigure(*this, "OnStepComplete")) n->onStepComplete = std::move(callback);
    return *this;
}
Tween& Tween::OnComplete(Callback callback) {
    if (auto* n = FindToConfigure(*this, "OnComplete")) n->onComplete = std::move(callback);
    return *this;
}
Tween& Tween::OnKill(Callback callback) {
    if (auto* n = FindToConfigure(*this, "OnKill")) n->onKill = std::move(callback);
    return *this;
}

void Tween::Play() {
    if (auto* n = Find(*this)) n->playing = true;
}

void Tween::Pause() {
    if (auto* n = Find(*this)) n->playing = false;
}

void Tween::Restart() {
    // Restart and Rewind share one path, and the flag says whether the tween plays afterwards.
    // System() is not null here, since the node was found through it.
    if (auto* n = Find(*this)) System()->Restart(*n, true);
}

void Tween::Rewind() {
    if (auto* n = Find(*this)) System()->Restart(*n, false);
}

void Tween::Complete() {
    if (auto* n = Find(*this)) System()->Complete(*n);
}

void Tween::Kill(bool complete) {
    if (auto* n = Find(*this)) System()->Kill(*n, complete);
}

bool Tween::IsActive() const { return Find(*this) != nullptr; }

bool Tween::IsPlaying() const {
    const auto* n = Find(*this);
    // The playing flag is separate from completion, so both are tested: a finished tween that is
    // still alive does not count as playing.
    return n && n->playing && !n->complete;
}

bool Tween::IsComplete() const {
    const auto* n = Find(*this);
    return n && n->complete;
}

float Tween::Duration() const {
    auto* n = Find(*this);
    if (!n) return 0;
    // A sequence's length is derived from its elements and may be stale, so this query can update
    // the node although the method is const.
    if (n->kind == tweening::Kind::Sequence) System()->RecomputeDuration(*n);
    return static_cast<float>(n->duration);
}

float Tween::Elapsed() const {
    const auto* n = Find(*this);
    // Node time includes the delay. With a delay of 1, a time of 0.4 gives 0 and a time of 2.5
    // gives 1.5.
    return n ? static_cast<float>(std::max(0.0, n->time - n->delay)) : 0.0f;
}

int32_t Tween::CompletedLoops() const {
    const auto* n = Find(*this);
    return n ? static_cast<int32_t>(n->loopsDone) : 0;
}

// ---- sequences ----

namespace {

// The sequence, or null (with an error) when the call cannot be honoured.
tweening::Node* SequenceFor(const Sequence& seq, const char* what) {
    tweening::Node* n = Find(seq);
    BW_CHECK_OR(n && n->kind == tweening::Kind::Sequence, nullptr, std::string("Sequence::") + what,
                "the sequence was killed (or never made); the call is ignored. Link a sequence you keep to its "
                "owner (Tweens::Sequence(owner)) so that it stays valid after it completes.");
    return n;
}

// mode is 0 to append, 1 to join and 2 to insert; the callers pass a meaningful time only for 2.
// All checks run before Add, so a refused element leaves the sequence unchanged.
void AddElement(Sequence& seq, const Tween& element, int mode, double time, const char* what) {
    tweening::Node* s = SequenceFor(seq, what);
    if (!s) return;
    tweening::Node* e = Find(element);
    BW_CHECK(e != nullptr, std::string("Sequence::") + what,
             "the tween was killed (or never made); it is not added. Add a live tween");
    // Slot 0 is never used, so a parent of 0 means the tween is free.
    BW_CHECK(e->parent == 0, std::string("Sequence::") + what,
             "the tween is already in a sequence; it is not added again. Add it to one only");
    auto& impl = *System();
    // Climbs from the sequence to its outermost holder. If A holds B, adding A to B starts at B,
    // reaches A and is refused; otherwise the parent links would form a ring and this walk would
    // not end.
    for (tweening::Node* up = s;; up = &impl.At(up->parent)) {
        BW_CHECK(up != e, std::string("Sequence::") + what,
                 "a sequence cannot hold itself; the call is ignored. Add another tween");
        if (up->parent == 0) break;
    }
    impl.Add(*s, *e, mode, time);
}

} // namespace

Sequence& Sequence::Append(Tween tween) {
    AddElement(*this, tween, 0, 0, "Append");
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    AddElement(*this, tween, 1, 0, "Join");
    return *this;
}

Sequence& Sequence::Insert(float time, Tween tween) {
    AddElement(*this, tween, 2, time, "Insert");
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* s = SequenceFor(*this, "AppendInterval")) {
        auto& impl = *System();
        impl.RecomputeDuration(*s);
        const double now = s->started ? s->lastLocal : 0.0;
        // The gap has no element behind it, so baseEnd records it. With elements ending at 2,
        // adding 0.5 gives an end of 2.5. The current time wins if the recomputed end lies before
        // it.
        s->baseEnd = std::max(s->duration, now) + std::max(0.0f, seconds);
        s->duration = s->baseEnd;
        if (s->complete) s->complete = false;
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (auto* s = SequenceFor(*this, "PrependInterval")) {
        // Every stored time moves by the same amount, lastAddedStart included, so a later Join
        // still lines up with its element. Starts of 0 and 1 become 0.5 and 1.5 after prepending
        // 0.5.
        const double d = std::max(0.0f, seconds);
        for (auto& c : s->children) c.start += d;
        for (auto& cb : s->callbacks) cb.time += d;
        s->baseEnd += d;
        s->lastAddedStart += d;
        s->durationStale = true;
    }
    return *this;
}

Sequence& Sequence::AppendCallback(Callback callback) {
    if (auto* s = SequenceFor(*this, "AppendCallback")) {
        auto& impl = *System();
        impl.RecomputeDuration(*s);
        const double now = s->started ? s->lastLocal : 0.0;
        const double at = std::max(s->duration, now);
        s->callbacks.push_back({at, std::move(callback), false});
        s->baseEnd = std::max(s->baseEnd, at);
        s->duration = std::max(s->duration, at);
        // A Join that follows starts together with this callback. The callback has no length, so a
        // sequence ending at 2 still ends at 2.
        s->lastAddedStart = at;
        if (s->complete) s->complete = false;
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float time, Callback callback) {
    if (auto* s = SequenceFor(*this, "InsertCallback")) {
        const double at = std::max(0.0f, time);
        s->callbacks.push_back({at, std::move(callback), false});
        s->baseEnd = std::max(s->baseEnd, at);
        s->duration = std::max(s->duration, at);
        // Only a callback beyond the last evaluated time reopens a finished sequence. If it
        // stopped at 2, a callback at 3 extends it and lets it go on, while one at 1 leaves it
        // complete.
        if (s->complete && at > s->lastLocal) s->complete = false;
    }
    return *this;
}

} // namespace engine

#pragma once
#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"

namespace engine {

class Object;
class TweenSystem;

// A handle to a tween or a sequence owned by the TweenSystem.
//
// The handle is {slot, generation}: when the tween is killed (at completion when it auto-kills,
// by Kill, or when its target dies in safe mode) the slot's generation moves on, so the handle goes
// stale. A stale handle is refused: IsActive() is false, control calls do nothing, configuration
// calls do nothing and log a warning. A recycled slot never answers to an old handle.
//
// Setters return the handle for chaining and are meant to be called right after creation (before
// the tween's first update, when its start value is captured).
class Tween {
public:
    using Callback = std::function<void()>;

    Tween() = default;

    // ---- configuration ----
    // Seconds before the tween starts (in a sequence: after its place in the sequence).
    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    Tween& SetEase(EaseFunction curve);
    // count: number of loops (1 plays once, -1 for ever); type: how a loop repeats.
    Tween& SetLoops(int32_t count, LoopType type = LoopType::Restart);
    // The end value is an offset from the start value (a rotation: applied after it).
    Tween& SetRelative(bool relative = true);
    // When set, the tween follows unscaled time (Time::UnscaledDeltaTime).
    Tween& SetUpdate(bool ignoreTimeScale);
    // Default true: a free tween is killed (and its slot recycled) when it completes.
    Tween& SetAutoKill(bool autoKill);
    // The object this tween animates: kill-by-target finds it, and safe mode kills the tween
    // silently once it is destroyed. Tweens made on a scene object have it as their target.
    Tween& SetTarget(Object& target);
    // Keeps the tween alive (no auto-kill) for as long as the object lives, and kills it when the
    // object is destroyed. For a sequence a component holds and joins into over its life.
    Tween& SetLink(Object& owner);
    // Whether the slot's memory is kept for reuse after the kill (default: Tweens::Init's choice).
    Tween& SetRecyclable(bool recyclable);

    Tween& OnStart(Callback callback);        // once, when the tween first starts (after its delay)
    Tween& OnUpdate(Callback callback);       // every update that moved it
    Tween& OnStepComplete(Callback callback); // each time a loop finishes
    Tween& OnComplete(Callback callback);     // when the last loop finishes
    Tween& OnKill(Callback callback);         // when it is killed, for whatever reason

    // ---- control ----
    void Play();
    void Pause();
    // Back to the start (delay included) and playing.
    void Restart();
    // Back to the start values, paused.
    void Rewind();
    // Jumps to the end values and completes (an endless tween finishes its current loop).
    void Complete();
    // complete: jump to the end values first.
    void Kill(bool complete = false);

    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    // Seconds of one loop (a sequence: of its elements), without the delay.
    float Duration() const;
    // Seconds played since the start, delay excluded, loops included.
    float Elapsed() const;
    int32_t CompletedLoops() const;

    uint32_t Slot() const { return slot_; }
    uint32_t Generation() const { return generation_; }
    bool operator==(const Tween&) const = default;

protected:
    friend class TweenSystem;
    friend class Tweens;
    Tween(uint32_t slot, uint32_t generation) : slot_(slot), generation_(generation) {}
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

} // namespace engine

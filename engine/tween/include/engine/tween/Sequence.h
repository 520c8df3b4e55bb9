#pragma once
#include "engine/tween/Tween.h"

namespace engine {

// A tween made of tweens placed on a timeline: appended one after the other, joined to start
// together, inserted at a time; with gaps and callbacks; sequences nest.
//
// A sequence plays on its own from its creation (it needs no Play). Elements can be added at any
// time: an element added after the sequence has begun (also after it completed) is placed no
// earlier than the sequence's current time, so it plays from the moment it was added, after its
// own delay; a completed sequence then plays again to its new end. Use SetLink(component) for a
// sequence a component keeps and joins into over its life: it stays valid after it completes.
class Sequence : public Tween {
public:
    Sequence() = default;

    // At the end of the sequence.
    Sequence& Append(Tween tween);
    // At the start time of the element added before it (0 for the first).
    Sequence& Join(Tween tween);
    // At `time` seconds of the sequence.
    Sequence& Insert(float time, Tween tween);
    // Moves the end of the sequence by `seconds`.
    Sequence& AppendInterval(float seconds);
    // Moves every element by `seconds` (they start later).
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(Callback callback);
    Sequence& InsertCallback(float time, Callback callback);

private:
    friend class TweenSystem;
    friend class Tweens;
    Sequence(uint32_t slot, uint32_t generation) : Tween(slot, generation) {}
};

} // namespace engine

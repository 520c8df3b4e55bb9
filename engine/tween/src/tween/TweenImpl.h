#pragma once
// Internals of the tween system: the node pool behind the handles and the timeline evaluation.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

namespace engine::tweening {

// The animated value of a tween: reads the start through its getter, writes through its setter.
class Value {
public:
    virtual ~Value() = default;
    // Reads the start value and fixes the end (given absolutely or relative to the start).
    virtual void Capture(bool relative) = 0;
    // Writes the value at eased fraction k of loop `loop` (loops add up for incremental tweens).
    virtual void Apply(float k, int64_t loop) = 0;
};

// Linear values: float and vectors (colours travel as Vec4).
template <class T> class LinearValue final : public Value {
public:
    LinearValue(std::function<T()> get, std::function<void(const T&)> set, const T& end)
        : get_(std::move(get)), set_(std::move(set)), given_(end) {}
    void Capture(bool relative) override {
        start_ = get_();
        end_ = relative ? start_ + given_ : given_;
    }
    void Apply(float k, int64_t loop) override {
        const T change = end_ - start_;
        set_(start_ + change * static_cast<float>(loop) + change * k);
    }

private:
    std::function<T()> get_;
    std::function<void(const T&)> set_;
    T given_{}, start_{}, end_{};
};

// Rotations: the shortest turn from the start to the end orientation, as an angle about an axis
// so that overshooting eases (back, elastic) turn past the end and back.
class RotationValue final : public Value {
public:
    RotationValue(std::function<Quat()> get, std::function<void(const Quat&)> set, const Quat& end)
        : get_(std::move(get)), set_(std::move(set)), given_(end) {}
    void Capture(bool relative) override;
    void Apply(float k, int64_t loop) override;

private:
    std::function<Quat()> get_;
    std::function<void(const Quat&)> set_;
    Quat given_{1, 0, 0, 0}, start_{1, 0, 0, 0};
    Vec3 axis_{0, 1, 0};
    float angle_ = 0;
};

enum class Kind : uint8_t { Tweener, Sequence };

struct Child {
    uint32_t slot = 0;
    uint32_t generation = 0;
    double start = 0;
    bool fresh = false; // added while the sequence ran: starts counting at the sequence's next update
};

struct TimedCallback {
    double time = 0;
    std::function<void()> call;
    bool fired = false;
};

struct Node {
    uint32_t slot = 0;
    uint32_t generation = 1;
    bool alive = false;
    Kind kind = Kind::Tweener;
    uint32_t parent = 0; // slot of the sequence holding it; 0 for a free tween

    double delay = 0;
    double duration = 0; // of one loop; a sequence's is derived from its elements
    int32_t loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Unset;
    EaseFunction curve;
    bool relative = false;
    bool ignoreTimeScale = false;
    bool autoKill = true;
    bool recyclable = true;

    bool playing = true;
    bool started = false; // start value captured, OnStart called
    bool complete = false;
    bool fresh = true;    // made since the last update: its first update moves it by 0
    bool touched = false; // evaluated at least once by its sequence
    double time = 0;      // seconds since it began to play, delay included
    int64_t loopsDone = 0;
    int64_t lastLoop = 0;
    double lastLocal = 0; // sequence: last evaluated time within its loop
    bool evaluated = false;

    Ref<Object> target;
    Ref<Object> link;

    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;
    std::unique_ptr<Value> value;

    // sequence
    std::vector<Child> children;
    std::vector<TimedCallback> callbacks;
    double lastAddedStart = 0;
    double baseEnd = 0; // end set by intervals, callbacks and released elements
    // `duration` may be longer than the elements now say: one was killed since it was worked out.
    bool durationStale = false;

    // Back to a blank node, keeping the memory of its lists.
    void Reset();
};

} // namespace engine::tweening

namespace engine {

struct TweenSystem::Impl {
    using Node = tweening::Node;

    std::vector<std::unique_ptr<Node>> nodes{}; // by slot; slot 0 is never used
    std::vector<uint32_t> freeSlots{};
    std::vector<Tween> top{}; // free tweens and sequences in creation order
    std::vector<uint32_t> pendingRelease{};
    int busy = 0;
    bool safeMode = true;
    bool recycleByDefault = true;
    bool quiet = false; // rewinding or shutting down: no callbacks
    // Elements looked at to work out sequences' ends, over the system's life: joining stays linear
    // in the number of elements (a test watches it).
    uint64_t elementVisits = 0;

    Impl();

    Node* Resolve(const Tween& handle);
    Node& At(uint32_t slot) { return *nodes[slot]; }
    Tween Create(tweening::Kind kind, std::unique_ptr<tweening::Value> value, double duration, Object* target);
    Tween HandleOf(uint32_t slot) const;

    void Run(float dt);
    void Kill(Node& n, bool complete);
    void Complete(Node& n);
    void Restart(Node& n, bool play);
    void Add(Node& seq, Node& element, int mode, double time);
    int KillTarget(ObjectId target, bool complete);
    void KillAllNodes(bool complete);

    // Timeline.
    void SetTime(Node& n, double t);
    void Evaluate(Node& n, double elapsed);
    void ApplyTweener(Node& n, int64_t loop, double local);
    void SequenceGoto(Node& seq, int64_t loop, double local);
    void MoveChildren(Node& seq, double local);
    bool Start(Node& n);
    bool CheckTarget(Node& n);
    void RecomputeDuration(Node& n);
    double Total(Node& n);
    // The end of a tween as its duration now stands (a sequence's is not worked out again).
    static double TotalAsKnown(const Node& n);
    void FinishEndless(Node& n);
    void ReleaseFinishedChildren(Node& seq, const std::vector<tweening::Child>& finished, double finishedEnd);
    void Fire(Node& n, std::function<void()>& callback);
    void Flush();

    struct Busy {
        Impl& impl;
        explicit Busy(Impl& i) : impl(i) { ++impl.busy; }
        ~Busy() {
            if (--impl.busy == 0) impl.Flush();
        }
    };
};

} // namespace engine

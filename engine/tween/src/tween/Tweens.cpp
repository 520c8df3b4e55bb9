/*
 * Builds tweens from plain calls and offers bulk operations by target. Each factory wraps a getter
 * and setter in a LinearValue or RotationValue and hands it to the tween system's Create, which
 * returns the handle. Transform tweens hold a reference to their object, while the To overloads
 * have no target and so are not found by the calls that take one. Creating, killing and completing
 * need a current engine; IsTweening and ActiveCount also work without one.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenSystem.h"
#include "tween/TweenImpl.h"

namespace engine {
namespace {

using tweening::Kind;
using tweening::LinearValue;
using tweening::RotationValue;

TweenSystem::Impl& TweenInternals() { return Engine::Current().System<TweenSystem>().Internals(); }

// The current engine's tween system, or null (no engine, or no tween module).
TweenSystem* FindTweenSystem() {
    Engine* e = Engine::TryCurrent();
    return e ? e->FindSystem<TweenSystem>() : nullptr;
}

// The target is what Kill, Complete and IsTweening match on, and its destruction ends the tween;
// null leaves the tween without one.
template <class T>
Tween MakeLinear(std::function<T()> get, std::function<void(const T&)> set, const T& end, float duration,
                 Object* target) {
    return TweenInternals().Create(Kind::Tweener, std::make_unique<LinearValue<T>>(std::move(get), std::move(set), end),
                                   duration, target);
}

Tween MakeRotation(std::function<Quat()> get, std::function<void(const Quat&)> set, const Quat& end, float duration,
                   Object* target) {
    return TweenInternals().Create(Kind::Tweener, std::make_unique<RotationValue>(std::move(get), std::move(set), end),
                                   duration, target);
}

// Accessors of a scene object's transform that do nothing once it is gone.
template <class T, class Get, class Set>
std::pair<std::function<T()>, std::function<void(const T&)>> TransformAccess(SceneObject& object, Get get, Set set) {
    // The accessors hold a Ref, not the SceneObject& itself, as they can outlive the object. Once
    // it is gone the getter gives a default T and the setter does nothing.
    Ref<SceneObject> ref(object);
    return {[ref, get]() -> T {
                SceneObject* o = ref.Get();
                return o ? get(*o) : T{};
            },
            [ref, set](const T& v) {
                if (SceneObject* o = ref.Get()) set(*o, v);
            }};
}

// FastBeyond360 blends the three angles as plain numbers, so going from 0 to 720 makes two full
// turns. Other modes go through a quaternion and take the short way: from 0 to 350 turns back by
// 10 degrees.
Tween EulerTween(SceneObject& target, const Vec3& endEuler, float duration, RotateMode mode, bool local) {
    if (mode == RotateMode::FastBeyond360) {
        auto [get, set] = TransformAccess<Vec3>(
            target, [local](SceneObject& o) { return local ? o.LocalEulerAngles() : o.EulerAngles(); },
            [local](SceneObject& o, const Vec3& v) {
                if (local) o.SetLocalEulerAngles(v);
                else o.SetEulerAngles(v);
            });
        return MakeLinear<Vec3>(get, set, endEuler, duration, &target);
    }
    auto [get, set] = TransformAccess<Quat>(
        target, [local](SceneObject& o) { return local ? o.LocalRotation() : o.Rotation(); },
        [local](SceneObject& o, const Quat& q) {
            if (local) o.SetLocalRotation(q);
            else o.SetRotation(q);
        });
    // The end angles become one quaternion, so whole extra turns in them are lost.
    return MakeRotation(get, set, QuatFromEuler(endEuler), duration, &target);
}

} // namespace

// The recycling default doesn't reach tweens that already exist, so call this before creating any.
void Tweens::Init(bool recycleAllByDefault, bool useSafeMode) {
    Engine::Current().System<TweenSystem>().SetDefaults(recycleAllByDefault, useSafeMode);
}

Tween Tweens::Move(SceneObject& target, const Vec3& end, float duration) {
    auto [get, set] = TransformAccess<Vec3>(
        target, [](SceneObject& o) { return o.Position(); }, [](SceneObject& o, const Vec3& v) { o.SetPosition(v); });
    return MakeLinear<Vec3>(get, set, end, duration, &target);
}

Tween Tweens::LocalMove(SceneObject& target, const Vec3& end, float duration) {
    auto [get, set] = TransformAccess<Vec3>(
        target, [](SceneObject& o) { return o.LocalPosition(); },
        [](SceneObject& o, const Vec3& v) { o.SetLocalPosition(v); });
    return MakeLinear<Vec3>(get, set, end, duration, &target);
}

Tween Tweens::Rotate(SceneObject& target, const Vec3& endEuler, float duration, RotateMode mode) {
    return EulerTween(target, endEuler, duration, mode, false);
}

Tween Tweens::LocalRotate(SceneObject& target, const Vec3& endEuler, float duration, RotateMode mode) {
    return EulerTween(target, endEuler, duration, mode, true);
}

// Takes the short way round, like any RotationValue, whatever the sign of the end quaternion.
Tween Tweens::RotateQuaternion(SceneObject& target, const Quat& end, float duration) {
    auto [get, set] = TransformAccess<Quat>(
        target, [](SceneObject& o) { return o.Rotation(); }, [](SceneObject& o, const Quat& q) { o.SetRotation(q); });
    return MakeRotation(get, set, end, duration, &target);
}

Tween Tweens::LocalRotateQuaternion(SceneObject& target, const Quat& end, float duration) {
    auto [get, set] = TransformAccess<Quat>(
        target, [](SceneObject& o) { return o.LocalRotation(); },
        [](SceneObject& o, const Quat& q) { o.SetLocalRotation(q); });
    return MakeRotation(get, set, end, duration, &target);
}

Tween Tweens::Scale(SceneObject& target, const Vec3& end, float duration) {
    auto [get, set] = TransformAccess<Vec3>(
        target, [](SceneObject& o) { return o.LocalScale(); },
        [](SceneObject& o, const Vec3& v) { o.SetLocalScale(v); });
    return MakeLinear<Vec3>(get, set, end, duration, &target);
}

Tween Tweens::Scale(SceneObject& target, float end, float duration) { return Scale(target, Vec3(end), duration); }

// The setter takes a float by value while LinearValue passes a const reference, hence the small
// adapter.
Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
    return MakeLinear<float>(
        std::move(getter), [setter = std::move(setter)](const float& v) { setter(v); }, end, duration, nullptr);
}

Tween Tweens::To(std::function<Vec2()> getter, std::function<void(const Vec2&)> setter, const Vec2& end,
                 float duration) {
    return MakeLinear<Vec2>(std::move(getter), std::move(setter), end, duration, nullptr);
}

Tween Tweens::To(std::function<Vec3()> getter, std::function<void(const Vec3&)> setter, const Vec3& end,
                 float duration) {
    return MakeLinear<Vec3>(std::move(getter), std::move(setter), end, duration, nullptr);
}

Tween Tweens::To(std::function<Vec4()> getter, std::function<void(const Vec4&)> setter, const Vec4& end,
                 float duration) {
    return MakeLinear<Vec4>(std::move(getter), std::move(setter), end, duration, nullptr);
}

Tween Tweens::To(std::function<Quat()> getter, std::function<void(const Quat&)> setter, const Quat& end,
                 float duration) {
    return MakeRotation(std::move(getter), std::move(setter), end, duration, nullptr);
}

Tween Tweens::To(std::function<engine::Color()> getter, std::function<void(const engine::Color&)> setter,
                 const engine::Color& end, float duration) {
    // Colours are blended as four plain components, converted on each read and write.
    return MakeLinear<Vec4>([getter = std::move(getter)] { return getter().ToVec4(); },
                            [setter = std::move(setter)](const Vec4& v) { setter(engine::Color(v)); }, end.ToVec4(),
                            duration, nullptr);
}

Tween Tweens::Color(Object& target, std::function<engine::Color()> getter,
                    std::function<void(const engine::Color&)> setter, const engine::Color& end, float duration) {
    // To creates the tween without a target, so it is attached afterwards; without it the tween
    // would not be found by target.
    return To(std::move(getter), std::move(setter), end, duration).SetTarget(target);
}

// Animates alpha alone. Each write reads the current colour first, so changes made to the other
// channels while the fade runs are kept.
Tween Tweens::Fade(Object& target, std::function<engine::Color()> getter,
                   std::function<void(const engine::Color&)> setter, float endAlpha, float duration) {
    // Both lambdas copy the getter, because the setter needs it as well.
    auto get = [getter] { return getter().a; };
    auto set = [getter, setter](const float& a) {
        engine::Color c = getter();
        c.a = a;
        setter(c);
    };
    return MakeLinear<float>(get, set, endAlpha, duration, &target);
}

// Starts with no value and zero length; the duration grows as elements are added.
engine::Sequence Tweens::Sequence() {
    const Tween t = TweenInternals().Create(Kind::Sequence, nullptr, 0, nullptr);
    return engine::Sequence(t.Slot(), t.Generation());
}

// The link ends the sequence when the owner is destroyed. It also turns off the automatic kill on
// completion, so a linked sequence stays alive after it finishes and can take more elements.
engine::Sequence Tweens::Sequence(Object& owner) {
    engine::Sequence s = Sequence();
    s.SetLink(owner);
    return s;
}

// Counts matching tweens nested in sequences too; with complete set, only top-level ones are
// brought to their end first.
int Tweens::Kill(Object& target, bool complete) { return TweenInternals().KillTarget(target.Id(), complete); }

// Completes top-level tweens of the target that haven't finished, and returns how many. Elements
// are left out because their sequence decides their time. The loop goes by index, as completion
// callbacks may add nodes.
int Tweens::Complete(Object& target) {
    auto& impl = TweenInternals();
    TweenSystem::Impl::Busy guard(impl);
    int count = 0;
    for (uint32_t s = 1; s < impl.nodes.size(); ++s) {
        auto& n = *impl.nodes[s];
        if (n.alive && n.parent == 0 && n.target.Id() == target.Id() && !n.complete) {
            impl.Complete(n);
            ++count;
        }
    }
    return count;
}

// True for paused tweens, elements of sequences and finished tweens that were kept, since only
// being alive counts. Without a tween system the answer is false.
bool Tweens::IsTweening(const Object& target) {
    TweenSystem* sys = FindTweenSystem();
    if (!sys) return false;
    for (auto& n : sys->Internals().nodes)
        if (n->alive && n->target.Id() == target.Id()) return true;
    return false;
}

// Returns the drop in living nodes, so elements count along with their sequences, and tweens
// created by callbacks meanwhile lower the result.
int Tweens::KillAll(bool complete) {
    auto& impl = TweenInternals();
    const int before = ActiveCount();
    impl.KillAllNodes(complete);
    return before - ActiveCount();
}

// Counts living nodes of every kind, a sequence and each of its elements separately: a sequence
// with three tweens counts as 4.
int Tweens::ActiveCount() {
    TweenSystem* sys = FindTweenSystem();
    if (!sys) return 0;
    int count = 0;
    for (auto& n : sys->Internals().nodes) count += n->alive ? 1 : 0;
    return count;
}

} // namespace engine

#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/RotateMode.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

class Object;
class SceneObject;

// The tweening facade: makes tweens and sequences in the current engine's TweenSystem (which it
// adds on first use). Every tween plays at once from its creation: its start value is read at its
// first update after the delay, in the frame phase after LateTick.
class Tweens {
public:
    // recycleAllByDefault: killed tweens keep their memory for reuse. useSafeMode: a tween whose
    // target (or link) was destroyed is killed silently; without it, such a tween is killed with a
    // warning.
    static void Init(bool recycleAllByDefault, bool useSafeMode);

    // ---- transforms (the scene object is the target) ----
    static Tween Move(SceneObject& target, const Vec3& end, float duration);
    static Tween LocalMove(SceneObject& target, const Vec3& end, float duration);
    static Tween Rotate(SceneObject& target, const Vec3& endEuler, float duration, RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(SceneObject& target, const Vec3& endEuler, float duration,
                             RotateMode mode = RotateMode::Fast);
    static Tween RotateQuaternion(SceneObject& target, const Quat& end, float duration);
    static Tween LocalRotateQuaternion(SceneObject& target, const Quat& end, float duration);
    // Local scale.
    static Tween Scale(SceneObject& target, const Vec3& end, float duration);
    static Tween Scale(SceneObject& target, float end, float duration);

    // ---- rect transforms (the rect transform is the target) ----
    // The anchored position and size of an interface element: any component with Vec2 fields
    // anchoredPosition and sizeDelta (the UI module's RectTransform).
    template <class Rect> static Tween AnchorPos(Rect& rect, const Vec2& end, float duration) {
        Ref<Rect> ref(rect);
        return To(
                   [ref] {
                       Rect* r = ref.Get();
                       return r ? r->anchoredPosition : Vec2(0);
                   },
                   [ref](const Vec2& v) {
                       if (Rect* r = ref.Get()) r->anchoredPosition = v;
                   },
                   end, duration)
            .SetTarget(rect);
    }
    template <class Rect> static Tween SizeDelta(Rect& rect, const Vec2& end, float duration) {
        Ref<Rect> ref(rect);
        return To(
                   [ref] {
                       Rect* r = ref.Get();
                       return r ? r->sizeDelta : Vec2(0);
                   },
                   [ref](const Vec2& v) {
                       if (Rect* r = ref.Get()) r->sizeDelta = v;
                   },
                   end, duration)
            .SetTarget(rect);
    }

    // ---- any value through a getter and a setter ----
    // The target is optional; give it (or SetTarget) so safe mode and kill-by-target know it.
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
    static Tween To(std::function<Vec2()> getter, std::function<void(const Vec2&)> setter, const Vec2& end,
                    float duration);
    static Tween To(std::function<Vec3()> getter, std::function<void(const Vec3&)> setter, const Vec3& end,
                    float duration);
    static Tween To(std::function<Vec4()> getter, std::function<void(const Vec4&)> setter, const Vec4& end,
                    float duration);
    static Tween To(std::function<Quat()> getter, std::function<void(const Quat&)> setter, const Quat& end,
                    float duration);
    static Tween To(std::function<engine::Color()> getter, std::function<void(const engine::Color&)> setter,
                    const engine::Color& end, float duration);
    // A colour of an object (an image, a text, a material): the object is the target.
    static Tween Color(Object& target, std::function<engine::Color()> getter,
                       std::function<void(const engine::Color&)> setter, const engine::Color& end, float duration);
    // Only the alpha of a colour.
    static Tween Fade(Object& target, std::function<engine::Color()> getter,
                      std::function<void(const engine::Color&)> setter, float endAlpha, float duration);

    // An empty sequence, playing.
    static engine::Sequence Sequence();
    // A sequence linked to its owner (see Tween::SetLink): valid until killed or until the owner dies.
    static engine::Sequence Sequence(Object& owner);

    // ---- by target ----
    // Kills every tween whose target is the object (nested ones too); complete: jump to the end
    // values first. Returns the number killed.
    static int Kill(Object& target, bool complete = false);
    static int Complete(Object& target);
    static bool IsTweening(const Object& target);
    static int KillAll(bool complete = false);
    // Tweens and sequences alive (not killed), nested ones included.
    static int ActiveCount();
};

} // namespace engine

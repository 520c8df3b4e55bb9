/*
 * Turns declared steps into tweens and joins them into one sequence made at creation. Creation
 * also picks the declarations to play and captures the rest pose, which has to happen before
 * anything resets to it; the flag `first` guards that order. Enabling then leads through
 * AppearanceSteps and a routine, and a scripted call through FillFields, to the same
 * SetUpAnimationSequence and Dispatch. Routines are tracked by token so that a restart can stop
 * the others without stopping itself.
 */
#include "Tarn/Animations/TweenAppendSequence.h"

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/io/ValidationContext.h"
#include "engine/tween/RotateMode.h"
#include "engine/tween/Tweens.h"

namespace Tarn::Animations {
namespace {

// Exact comparison, because zero serves as the "not set" mark for the pose fields and startScale.
// An identity rotation has w = 1, so it counts as set, while a rest position authored as exactly
// (0, 0, 0) is replaced by the object's own.
bool IsZero(const engine::Vec3& v) { return v.x == 0 && v.y == 0 && v.z == 0; }
bool IsZero(const engine::Quat& q) { return q.x == 0 && q.y == 0 && q.z == 0 && q.w == 0; }

// Ease, delay, then loops: the order every builder configures a tween in.
engine::Tween Configure(engine::Tween tween, const Animations& step) {
    tween.SetEase(step.Ease).SetDelay(step.delay).SetLoops(step.loopsAmoungt, step.loopType);
    return tween;
}

// Called after the tween is built, so the current use still aims at the old target. With Created
// having stored a declared z = 90 as the increment, successive uses aim at 90, 180 and 270.
void Grow(Animations& step) {
    if (step.isIncrimental) step.changeVector += step.increment();
}

} // namespace

void TweenAppendSequence::Fields(engine::FieldVisitor& f) {
    f("_animationsSequence", _animationsSequence);
    f("_animationViaObject", _animationViaObject);
    f("_useViaObjectAnim", _useViaObjectAnim);
    f("_clickAnim", _clickAnim);
    f("_defaultClickAnim", _defaultClickAnim);
    f("_useDefaultClickAnim", _useDefaultClickAnim);
    f("_stdScale", _stdScale);
    f("_stdPos", _stdPos);
    f("_stdRotation", _stdRotation);
    f("controlableByScript", controlableByScript);
    f("hasScale", hasScale);
    f("hasMovement", hasMovement);
    f("hasRotation", hasRotation);
}

void TweenAppendSequence::Methods(engine::MethodList& methods) {
    methods.Add("ClickAnim", [this] { ClickAnim(); });
    methods.Add("PlayAnim", [this] { PlayAnim(); });
    methods.Add("StopAnim", [this] { StopAnim(); });
}

void TweenAppendSequence::Validate(engine::ValidationContext& context) {
    if (_useDefaultClickAnim) {
        if (!_defaultClickAnim)
            context.Error("_defaultClickAnim",
                          _defaultClickAnim.Name().empty()
                              ? "no click declaration set while _useDefaultClickAnim is on"
                              : "'" + _defaultClickAnim.Name() + "' is not an AnimationSettingsObject");
        else if (_defaultClickAnim->AnimationsSequence().empty())
            context.Error("_defaultClickAnim", "'" + _defaultClickAnim.Name() + "' holds no group to click with");
    }
    if (_useViaObjectAnim && !_animationViaObject)
        context.Error("_animationViaObject",
                      _animationViaObject.Name().empty()
                          ? "no declaration set while _useViaObjectAnim is on"
                          : "'" + _animationViaObject.Name() + "' is not an AnimationSettingsObject");
    ValidateDeclaration(_animationsSequence, context, "_animationsSequence");
    ValidateGroup(_clickAnim, context, "_clickAnim");

    // Colour steps need an image on an interface element (scene objects skip them quietly).
    if (!GetComponent<engine::RectTransform>() || GetComponent<engine::Image>()) return;
    auto hasColour = [](const std::vector<AnimationsSimultanious>& groups) {
        for (const auto& g : groups)
            for (const auto& s : g.animationsSimultanious)
                if (s.animType == AnimTypes::color) return true;
        return false;
    };
    // The same choices Created makes, so the check looks at the groups that will play: a
    // via-object asset wins even when its list is empty, whereas an empty click asset gives way to
    // _clickAnim.
    const bool viaObject = _useViaObjectAnim && _animationViaObject;
    const auto& played = viaObject ? _animationViaObject->AnimationsSequence() : _animationsSequence;
    const bool clickFromAsset =
        _useDefaultClickAnim && _defaultClickAnim && !_defaultClickAnim->AnimationsSequence().empty();
    const AnimationsSimultanious& click = clickFromAsset ? _defaultClickAnim->AnimationsSequence().front() : _clickAnim;
    if (hasColour(played))
        context.Error(viaObject ? "_animationViaObject" : "_animationsSequence",
                      "a colour step on an element without an Image; the step is skipped");
    if (hasColour({click}))
        context.Error(clickFromAsset ? "_defaultClickAnim" : "_clickAnim",
                      "a colour step on an element without an Image; the step is skipped");
    (void)reports_.First("image"); // told at load: the run skips the steps without another word
}

const AnimationsSimultanious& TweenAppendSequence::ClickGroup() const {
    return clickAsset_ && !clickAsset_->AnimationsSequence().empty() ? clickAsset_->AnimationsSequence().front()
                                                                     : _clickAnim;
}

// Gives a mutable group, since dispatching can grow its incremental steps. Created keeps
// clickAsset_ only if it held a group, so null means the list was emptied afterwards.
AnimationsSimultanious* TweenAppendSequence::Click() {
    if (!clickAsset_) return &_clickAnim;
    auto& groups = clickAsset_->AnimationsSequence();
    return groups.empty() ? nullptr : &groups.front();
}

void TweenAppendSequence::Created() {
    if (_useDefaultClickAnim) {
        if (auto asset = _defaultClickAnim.Shared(); asset && !asset->AnimationsSequence().empty())
            clickAsset_ = std::move(asset);
    }
    if (_useViaObjectAnim) {
        if (auto asset = _animationViaObject.Shared()) playedAsset_ = std::move(asset);
    }
    // Has to follow the choice of playedAsset_, because AnimationsSequence() depends on it.
    for (auto& group : AnimationsSequence())
        for (auto& step : group.animationsSimultanious)
            if (step.isIncrimental) step.SetIncrement(step.changeVector);

    _rectTransform = GetComponent<engine::RectTransform>();
    _Seq = engine::Tweens::Sequence(*this);

    if (!first) return;
    _isTransform = !_rectTransform;
    first = false;
    engine::SceneObject& target = Target();
    if (IsZero(_stdPos)) {
        if (auto* rect = _rectTransform.Get()) _stdPos = engine::Vec3(rect->anchoredPosition, 0);
        else _stdPos = target.LocalPosition();
    }
    if (IsZero(_stdScale)) _stdScale = target.LocalScale();
    if (IsZero(_stdRotation)) _stdRotation = target.LocalRotation();
}

void TweenAppendSequence::Enabled() {
    StopAllRoutines();
    routines_.clear();
    AppearanceSteps();
    // A play requested before creation is run now that the rest pose exists. The flag is cleared
    // first, and an empty pendingGroup_ means every group.
    if (playPending_) {
        playPending_ = false;
        if (pendingGroup_) FillFields(*pendingGroup_);
        else FillFields();
    }
}

void TweenAppendSequence::Disabled() { _Seq.Complete(); }

void TweenAppendSequence::AppearanceSteps() {
    if (controlableByScript) return;
    // Appearance mode restores scale, position and rotation regardless of hasScale, hasMovement
    // and hasRotation, which matter only to scripted plays.
    ResetPose(true, true);
    Target().SetLocalRotation(_stdRotation);
    Own(WaitFrame());
}

// Stops the object's tweens where they stand and puts back the parts of the rest pose asked for.
void TweenAppendSequence::ResetPose(bool scale, bool position) {
    engine::SceneObject& target = Target();
    _rectTransform = GetComponent<engine::RectTransform>();
    // Tweens are killed before the pose is written, or a running one would overwrite it on its
    // next update. Anchored moves are made on the rect transform rather than the object, hence the
    // second Kill below.
    engine::Tweens::Kill(target);
    if (auto* rect = _rectTransform.Get()) {
        engine::Tweens::Kill(*rect);
        if (position) rect->anchoredPosition = engine::Vec2(_stdPos.x, _stdPos.y);
        if (scale) target.SetLocalScale(_stdScale);
    } else {
        if (scale) target.SetLocalScale(_stdScale);
        if (position) target.SetLocalPosition(_stdPos);
    }
}

void TweenAppendSequence::Own(engine::Routine routine) {
    // The number is taken and advanced before the routine starts, because RestartAnim works out
    // its own token from nextToken_. A routine that finishes during StartRoutine is not recorded.
    const uint32_t token = nextToken_++;
    // Finished routines leave stale handles; drop them so the list stays short.
    std::erase_if(routines_, [this](const auto& r) { return !IsRoutineRunning(r.second); });
    const engine::RoutineHandle handle = StartRoutine(std::move(routine));
    if (IsRoutineRunning(handle)) routines_.push_back({token, handle});
}

void TweenAppendSequence::StopRoutinesOtherThan(uint32_t token) {
    // The list is moved out and rebuilt: with tokens 4, 5 and 6 held and 5 passed in, 4 and 6 are
    // stopped and only 5 remains.
    auto others = std::move(routines_);
    routines_.clear();
    for (const auto& [t, handle] : others) {
        if (t == token) routines_.push_back({t, handle});
        else StopRoutine(handle);
    }
}

engine::Routine TweenAppendSequence::WaitFrame() {
    co_await engine::wait::Until{[this] { return _appearAnimFinished; }};
    SetUpAnimationSequence();
}

engine::Routine TweenAppendSequence::RestartAnim(float waitTime) {
    // Read before the first wait, since any later Own() moves the counter on. If nextToken_ was 7,
    // Own() took 7 and left 8, so this gives 7.
    const uint32_t self = nextToken_ - 1; // Own() handed this routine the last token
    co_await engine::wait::Seconds{waitTime};
    // The enable steps, with every other routine of the component stopped; this one ends after.
    StopRoutinesOtherThan(self);
    // Returns at once in scripted mode, so there a restart step stops the other routines but
    // replays nothing.
    AppearanceSteps();
}

void TweenAppendSequence::PlayAnim() {
    if (IsDestroyed()) return;
    FillFields();
}

void TweenAppendSequence::PlayAnim(int32_t n) {
    if (Owner().IsDestroyed()) return;
    FillFields(n);
}

void TweenAppendSequence::StopAnim() { FillFields(); }

void TweenAppendSequence::FillFields() {
    if (!controlableByScript) return;
    if (first) {
        // The rest pose is not taken yet: resetting to it now would write zeros for good.
        playPending_ = true;
        pendingGroup_.reset();
        return;
    }
    ResetPose(hasScale, hasMovement);
    if (hasRotation) Target().SetLocalRotation(_stdRotation);
    SetUpAnimationSequence();
}

void TweenAppendSequence::FillFields(int32_t n) {
    if (!controlableByScript) return;
    if (first) {
        playPending_ = true;
        pendingGroup_ = n;
        return;
    }
    // Checked before ResetPose, so a bad number leaves the pose and the running tweens alone. With
    // 3 groups, 0 to 2 are valid and 3 only warns.
    if (!HasGroup(n)) {
        engine::ContentWarning(*this, "PlayAnim(" + std::to_string(n) + ") asks for a group it lacks (it has " +
                                          std::to_string(AnimationsSequence().size()) + "); nothing plays");
        return;
    }
    ResetPose(hasScale, hasMovement);
    if (hasRotation) Target().SetLocalRotation(_stdRotation);
    SetUpAnimationSequence(n);
}

void TweenAppendSequence::SetUpAnimationSequence() {
    for (auto& group : AnimationsSequence())
        for (auto& step : group.animationsSimultanious) Dispatch(step, true);
}

void TweenAppendSequence::SetUpAnimationSequence(int32_t n) {
    if (!HasGroup(n)) return;
    AnimationsSimultanious& group = AnimationsSequence()[static_cast<size_t>(n)];
    // Applied after FillFields has restored the rest scale, so a nonzero startScale replaces it.
    if (!IsZero(group.startScale) && hasScale) Target().SetLocalScale(group.startScale);
    for (auto& step : group.animationsSimultanious) Dispatch(step, false);
}

void TweenAppendSequence::ClickAnim() {
    AnimationsSimultanious* click = Click();
    if (!click) return;
    for (auto& step : click->animationsSimultanious) Dispatch(step, true);
}

// Steps are taken by reference because building a scale, movement or rotation tween may grow the
// stored changeVector, which the next play then reads.
void TweenAppendSequence::Dispatch(Animations& step, bool withRestart) {
    switch (step.animType) {
    case AnimTypes::scale: _Seq.Join(ScaleTween(step)); break;
    case AnimTypes::movement: _Seq.Join(TransformTween(step)); break;
    case AnimTypes::rotation: _Seq.Join(RotateTween(step)); break;
    case AnimTypes::color:
        if (_isTransform) break;
        if (!_image) _image = GetComponent<engine::Image>();
        if (!_image) {
            reports_.Warning(*this, "a colour step on an element without an Image; colour steps are skipped", "image");
            break;
        }
        _Seq.Join(ColorTween(step));
        break;
    case AnimTypes::restartAnim:
        // A restart adds no tween; it waits in a routine of its own, so delay 0.5 and duration 2
        // replay the appearance after 2.5 seconds.
        if (withRestart) Own(RestartAnim(step.delay + step.duration));
        break;
    default: break; // an unknown kind, reported when the declaration was loaded
    }
}

engine::Tween TweenAppendSequence::ScaleTween(Animations& step) {
    engine::Tween tween = Configure(engine::Tweens::Scale(Target(), step.changeVector, step.duration), step);
    Grow(step);
    return tween;
}

engine::Tween TweenAppendSequence::TransformTween(Animations& step) {
    engine::Tween tween;
    // An interface element moves by its anchored position, which drops z; a scene object moves in
    // local space on all three axes.
    if (auto* rect = _rectTransform.Get(); rect && !_isTransform)
        tween = engine::Tweens::AnchorPos(*rect, engine::Vec2(step.changeVector.x, step.changeVector.y), step.duration);
    else tween = engine::Tweens::LocalMove(Target(), step.changeVector, step.duration);
    Configure(tween, step);
    Grow(step);
    return tween;
}

engine::Tween TweenAppendSequence::RotateTween(Animations& step) {
    // FastBeyond360 takes the angles literally instead of by the shortest way, which incremental
    // steps need once they grow past 360.
    engine::Tween tween = Configure(
        engine::Tweens::LocalRotate(Target(), step.changeVector, step.duration, engine::RotateMode::FastBeyond360),
        step);
    Grow(step);
    return tween;
}

engine::Tween TweenAppendSequence::ColorTween(Animations& step) {
    if (!_image) _image = GetComponent<engine::Image>();
    if (!_image) return {};
    engine::Image& image = *_image.Get();
    // Written while building, not when the tween starts, so with a delay of 1 the image already
    // shows startColor during that second.
    image.SetColor(step.startColor);
    // The tween can outlive the image, so its callbacks go through this Ref and look the image up
    // each time. Once it is gone, reads give a clear colour and writes do nothing.
    engine::Ref<engine::Image> ref(image);
    return Configure(engine::Tweens::Color(
                         image,
                         [ref] {
                             auto* i = ref.Get();
                             return i ? i->GetColor() : engine::Color::Clear();
                         },
                         [ref](const engine::Color& c) {
                             if (auto* i = ref.Get()) i->SetColor(c);
                         },
                         step.endColor, step.duration),
                     step);
}

} // namespace Tarn::Animations

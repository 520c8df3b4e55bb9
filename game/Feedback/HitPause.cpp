/*
 * Slows the global time scale for a moment on each cut. The cut handler saves the old scale and
 * sets the end time, Tick watches the unscaled clock, and End puts the old scale back; disabling
 * or destroying the component ends a pause too.
 */
#include "Feedback/HitPause.h"

#include <algorithm>

#include "Runtime/CharacterSystem/CharacterAnimatorController.h"
#include "engine/core/Time.h"
#include "engine/io/FieldVisitor.h"
#include "engine/io/ValidationContext.h"

namespace Feedback {

void HitPause::Fields(engine::FieldVisitor& f) {
    f("animatorController", animatorController);
    f("duration", duration);
    f("timeScale", timeScale);
}

void HitPause::Validate(engine::ValidationContext& context) {
    if (!animatorController) context.Error("animatorController", "no animation driver set; cuts do not pause");
    // Written as a negated range so that NaN is reported as well.
    if (!(timeScale >= 0 && timeScale <= 1)) context.Error("timeScale", "must be between 0 and 1");
}

void HitPause::Created() {
    if (auto* driver = animatorController.Get()) driver->onCut.Add(this, &HitPause::CutHandler);
}

void HitPause::Destroyed() {
    End();
    if (auto* driver = animatorController.Get()) driver->onCut.Remove(this, &HitPause::CutHandler);
}

void HitPause::Disabled() { End(); }

void HitPause::CutHandler(Bladeway::Runtime::CutableSystem::ICutable&) {
    if (duration <= 0 || !IsActiveAndEnabled()) return;
    // Saved on the first cut only: a second cut inside the pause would save the slowed scale, and
    // the game would stay slow afterwards.
    if (!pausing_) restoreScale_ = engine::Time::TimeScale();
    pausing_ = true;
    // Real time is needed, since at a scale of 0 game time would never reach the end. Cuts at
    // 10.00 and 10.03 with a duration of 0.05 end at 10.08.
    endsAt_ = engine::Time::UnscaledTimeSinceStart() + static_cast<double>(duration);
    engine::Time::SetTimeScale(std::clamp(timeScale, 0.0f, 1.0f));
}

void HitPause::Tick(float) {
    // A thousandth of a second of slack, so a pause of three frames' length ends on the third.
    if (pausing_ && engine::Time::UnscaledTimeSinceStart() + 1e-3 >= endsAt_) End();
}

void HitPause::End() {
    // End may be called twice, by Disabled and then Destroyed; the second call must not overwrite
    // a scale set in between.
    if (!pausing_) return;
    pausing_ = false;
    engine::Time::SetTimeScale(restoreScale_);
}

} // namespace Feedback

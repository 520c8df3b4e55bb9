/*
 * Shows a callout when the runner enters fury mode. The spawn handler picks up each new level's
 * runner, and Tick compares its fury state with the last frame's, restarts the timer on a change
 * to fury, and scales the callout until the show time has passed.
 */
#include "Feedback/FuryCallout.h"

#include <cmath>

#include "Feedback/ShowFeedback.h"
#include "Game/LevelController.h"
#include "Runtime/CharacterSystem/Character.h"
#include "Runtime/LevelSystem/Level.h"
#include "engine/core/Math.h"
#include "engine/io/FieldVisitor.h"
#include "engine/io/ValidationContext.h"

namespace Feedback {

void FuryCallout::Fields(engine::FieldVisitor& f) {
    f("callout", callout);
    f("popScale", popScale);
    f("popTime", popTime);
    f("showTime", showTime);
}

void FuryCallout::Validate(engine::ValidationContext& context) {
    if (!callout) context.Error("callout", "no rectangle set");
}

void FuryCallout::Started() {
    if (auto* controller = LevelController::Instance()) {
        controller->onSpawnLevel.Add(this, &FuryCallout::SpawnLevelHandler);
        // A level spawned before this point has already been announced, so it is taken over by
        // hand.
        if (auto* level = controller->Level()) SpawnLevelHandler(*level);
    }
    Show(false);
}

void FuryCallout::SpawnLevelHandler(Bladeway::Runtime::LevelSystem::Level& level) {
    character_ = level.Character();
    // Forgets the old runner's state, so the new runner's first fury counts as an entry.
    wasFury_ = false;
    Show(false);
}

void FuryCallout::Tick(float dt) {
    const auto* character = character_.Get();
    const bool fury = character && character->FuryMode();
    // Only the change from off to on starts the callout: staying in fury does not restart it, and
    // leaving fury does not cut it short.
    if (fury && !wasFury_) {
        time_ = 0;
        Show(true);
    }
    wasFury_ = fury;
    if (!showing_) return;
    if (time_ >= showTime) {
        Show(false);
        return;
    }
    if (auto* rect = callout.Get()) {
        const float scale = PopScale(time_, popTime, popScale, 0.2f);
        rect->Owner().SetLocalScale(engine::Vec3(scale, scale, 1));
    }
    // Time is added after the scale is set, so the first frame is drawn at time 0.
    time_ += dt;
}

void FuryCallout::Show(bool show) {
    showing_ = show;
    if (auto* rect = callout.Get()) rect->Owner().SetActive(show);
}

} // namespace Feedback

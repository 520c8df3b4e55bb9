/*
 * Turns the level's quick-time signals into the meter and the tap hint. onQte is passed on to the
 * window and switches this component with it, while onQteUpdate sets the meter's size and colour
 * from the level's progress. Tick moves only the hint, on a clock of its own that each onQte
 * restarts, so the pulse is independent of that progress.
 */
#include "Runtime/IntefaceSystem/QuickTimeEventController.h"

#include "Game/LevelController.h"
#include "Game/Window_Gameplay.h"
#include "Runtime/LevelSystem/Level.h"
#include "engine/io/FieldVisitor.h"
#include "engine/io/ValidationContext.h"

namespace Bladeway::Runtime::IntefaceSystem {

void QuickTimeEventController::Fields(engine::FieldVisitor& f) {
    f("gameplayWindow", gameplayWindow);
    f("qteValue", qteValue);
    f("tap", tap);
    f("gradient", gradient);
    f("maxWidth", maxWidth);
    f("minWidth", minWidth);
    f("minSize", minSize);
    f("maxSize", maxSize);
    f("tapTime", tapTime);
}

void QuickTimeEventController::Validate(engine::ValidationContext& context) {
    if (!gameplayWindow) context.Error("gameplayWindow", "no Window_Gameplay set");
    if (!qteValue) context.Error("qteValue", "no meter image set");
    if (!tap) context.Error("tap", "no rectangle set");
    // The negated comparison also reports a NaN.
    if (!(tapTime > 0)) context.Error("tapTime", "must be > 0");
}

void QuickTimeEventController::Started() {
    if (auto* controller = LevelController::Instance()) {
        controller->onSpawnLevel.Add(this, &QuickTimeEventController::SpawnLevelHandler);
        if (auto* level = controller->Level()) SpawnLevelHandler(*level);
    }
    SetEnabled(false);
    // A pulse that is not positive (reported by Validate) would divide by zero: the hint then rests.
    oneDiv = tapTime > 0 ? 1.0f / tapTime : 0.0f;
}

void QuickTimeEventController::SpawnLevelHandler(Bladeway::Runtime::LevelSystem::Level& level) {
    // Removed first so a level announced twice still calls each handler once per event.
    level.onQte.Remove(this, &QuickTimeEventController::QteHandler);
    level.onQte.Add(this, &QuickTimeEventController::QteHandler);
    level.onQteUpdate.Remove(this, &QuickTimeEventController::QteUpdateHandler);
    level.onQteUpdate.Add(this, &QuickTimeEventController::QteUpdateHandler);
    if (auto* window = gameplayWindow.Get()) window->OnLevelSpawn();
}

void QuickTimeEventController::QteHandler(bool show) {
    if (auto* window = gameplayWindow.Get()) window->OnQte(show);
    SetEnabled(show);
    time = 0;
}

void QuickTimeEventController::QteUpdateHandler(float progress) {
    auto* image = qteValue.Get();
    if (!image) return;
    if (auto* rect = image->GetRectTransform()) {
        size = rect->sizeDelta;
        // maxWidth comes first because the meter shrinks as progress grows: with 100 and 0, a
        // progress of 0.25 gives a square of 75.
        size.x = size.y = engine::Lerp(maxWidth, minWidth, progress);
        rect->sizeDelta = size;
    }
    // The colour does not need the rectangle, so it is set even when there is none.
    image->SetColor(gradient.Evaluate(progress));
}

void QuickTimeEventController::Tick(float dt) {
    // Tested before drawing, so a finished pulse starts again from minSize; the time that ran past
    // tapTime is dropped.
    if (time >= tapTime) time = 0;
    if (auto* rect = tap.Get()) {
        // With a tapTime of 2, oneDiv is 0.5 and a time of 0.5 gives t = 0.25, a quarter of the
        // way from minSize to maxSize.
        const float t = engine::Clamp01(time * oneDiv);
        rect->sizeDelta = minSize + (maxSize - minSize) * t;
    }
    time += dt;
}

} // namespace Bladeway::Runtime::IntefaceSystem

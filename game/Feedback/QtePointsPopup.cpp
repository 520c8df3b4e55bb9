/*
 * Shows the points of a finished quick-time event as a short pop. The spawn handler hooks the
 * current level's event; when that event closes, the handler fills in the label and the perfect
 * mark, shows the canvas and enables the component. Tick then scales the pop and, once the show
 * time is over, hides the canvas and disables the component again.
 */
#include "Feedback/QtePointsPopup.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Feedback/ShowFeedback.h"
#include "Game/LevelController.h"
#include "Runtime/LevelSystem/Level.h"
#include "engine/core/Math.h"
#include "engine/io/FieldVisitor.h"
#include "engine/io/ValidationContext.h"

namespace Feedback {

void QtePointsPopup::Fields(engine::FieldVisitor& f) {
    f("canvas", canvas);
    f("pop", pop);
    f("pointsLabel", pointsLabel);
    f("perfect", perfect);
    f("perfectBand", perfectBand);
    f("popScale", popScale);
    f("popTime", popTime);
    f("showTime", showTime);
}

void QtePointsPopup::Validate(engine::ValidationContext& context) {
    if (!canvas) context.Error("canvas", "no canvas set");
    if (!pointsLabel) context.Error("pointsLabel", "no text label set");
    if (!(perfectBand >= 0 && perfectBand <= 1)) context.Error("perfectBand", "must be within 0..1");
}

bool QtePointsPopup::IsPerfect(int32_t points, int32_t minPoints, int32_t maxPoints, float band) {
    // In 64 bits and doubles: the range of two 32-bit ends does not fit 32 bits.
    const double range = static_cast<double>(int64_t{maxPoints} - int64_t{minPoints});
    // An empty or reversed range has no band to measure, so only reaching the maximum counts.
    if (range <= 0) return points >= maxPoints;
    return static_cast<double>(points) >= static_cast<double>(maxPoints) - range * static_cast<double>(band);
}

void QtePointsPopup::Started() {
    if (auto* controller = LevelController::Instance()) {
        controller->onSpawnLevel.Add(this, &QtePointsPopup::SpawnLevelHandler);
        if (auto* level = controller->Level()) SpawnLevelHandler(*level);
    }
    // Starts hidden and disabled; QteHandler enables it when there is something to show.
    ShowCanvas(false);
    SetEnabled(false);
}

void QtePointsPopup::SpawnLevelHandler(Bladeway::Runtime::LevelSystem::Level& level) {
    // Removed first so a level announced twice still pops once per event.
    level.onQte.Remove(this, &QtePointsPopup::QteHandler);
    level.onQte.Add(this, &QtePointsPopup::QteHandler);
    level_ = &level;
    // A pop still showing from the level before is dropped.
    ShowCanvas(false);
    SetEnabled(false);
}

void QtePointsPopup::QteHandler(bool show) {
    auto* level = level_.Get();
    // The event fires with true on opening and false on closing; the points are read at the close.
    if (show || !level) return;
    const int32_t points = level->QtePoints();
    if (auto* label = pointsLabel.Get()) label->SetText("+" + std::to_string(points));
    // Set both ways each time, so the mark of an earlier perfect result does not stay on.
    if (auto* object = perfect.Get())
        object->SetActive(IsPerfect(points, level->minQtePoints, level->maxQtePoints, perfectBand));
    time_ = 0;
    ShowCanvas(true);
    SetEnabled(true);
    // Sets the starting scale at once without advancing the time, so the pop does not appear at
    // the scale the last one ended on.
    Tick(0);
}

void QtePointsPopup::Tick(float dt) {
    // Checked before dt is added, so a long frame cannot skip the scale step for the time already
    // reached.
    if (time_ >= showTime) {
        ShowCanvas(false);
        SetEnabled(false);
        return;
    }
    if (auto* rect = pop.Get()) {
        const float scale = PopScale(time_, popTime, popScale, 0.15f);
        rect->Owner().SetLocalScale(engine::Vec3(scale, scale, 1));
    }
    time_ += dt;
}

void QtePointsPopup::ShowCanvas(bool show) {
    if (auto* c = canvas.Get()) c->SetEnabled(show);
}

} // namespace Feedback

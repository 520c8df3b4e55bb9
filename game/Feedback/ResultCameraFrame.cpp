/*
 * Builds a set of axes from the course's start and finish and places its own object in them
 * whenever the window raises onShow with true.
 */
#include "Feedback/ResultCameraFrame.h"

#include "Game/LevelController.h"
#include "Game/Window_Result.h"
#include "Runtime/LevelSystem/Level.h"
#include "engine/io/FieldVisitor.h"
#include "engine/io/ValidationContext.h"

namespace Feedback {

void ResultCameraFrame::Fields(engine::FieldVisitor& f) {
    f("window", window);
    f("offset", offset);
    f("lookAt", lookAt);
}

void ResultCameraFrame::Validate(engine::ValidationContext& context) {
    if (!window) context.Error("window", "no Window_Result set; the result camera stays where it is");
}

void ResultCameraFrame::Started() {
    if (auto* w = window.Get()) {
        w->onShow.Add(this, &ResultCameraFrame::WindowShowHandler);
        // Destroyed unhooks from this window, even if the window field points elsewhere by then.
        subscribed_ = w;
    }
}

void ResultCameraFrame::Destroyed() {
    if (auto* w = subscribed_.Get()) w->onShow.Remove(this, &ResultCameraFrame::WindowShowHandler);
}

void ResultCameraFrame::WindowShowHandler(bool show) {
    if (show) Frame();
}

void ResultCameraFrame::Frame() {
    auto* controller = LevelController::Instance();
    auto* level = controller ? controller->Level() : nullptr;
    if (!level) return;
    const engine::Vec3 up(0, 1, 0);
    engine::Vec3 forward = level->FinishPosition() - level->StartPosition();
    // Dropping the height keeps forward perpendicular to up on a sloping course, so right has
    // length one without normalizing.
    forward.y = 0;
    // A course without length (reported by the level) is looked at along the world's forward.
    forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : engine::Vec3(0, 0, 1);
    const engine::Vec3 right = glm::cross(up, forward);
    auto inCourse = [&](const engine::Vec3& v) {
        return level->FinishPosition() + right * v.x + up * v.y + forward * v.z;
    };
    // With the start at the origin, the finish at (0, 0, 100) and the default fields, the camera
    // stands at (0, 5, 95) and looks at (0, 0.5, 104).
    Owner().SetPosition(inCourse(offset));
    Owner().LookAt(inCourse(lookAt));
}

} // namespace Feedback

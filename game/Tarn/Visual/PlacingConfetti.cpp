/*
 * Positions two confetti emitters from the screen size and the camera each time the component is
 * enabled. A later change of either has no effect until it is enabled again, and if one of the
 * three references is missing neither emitter moves.
 */
#include "Tarn/Visual/PlacingConfetti.h"

#include "engine/io/FieldVisitor.h"
#include "engine/io/ValidationContext.h"
#include "engine/platform/Screen.h"

namespace Tarn::Visual {

void PlacingConfetti::Fields(engine::FieldVisitor& f) {
    f("camera", camera);
    f("left", left);
    f("right", right);
    f("offset", offset);
}

void PlacingConfetti::Validate(engine::ValidationContext& context) {
    if (!camera) context.Error("camera", "no camera set; the confetti cannot be placed");
    if (!left) context.Error("left", "no left emitter set");
    if (!right) context.Error("right", "no right emitter set");
}

void PlacingConfetti::Enabled() {
    engine::Camera* cam = camera.Get();
    engine::SceneObject* l = left.Get();
    engine::SceneObject* r = right.Get();
    if (!cam || !l || !r) return;
    const int w = engine::Screen::Width(), h = engine::Screen::Height();
    const float nearPlane = cam->nearClipPlane;
    // Integer division sets the heights: on a screen 1080 high the left emitter gets 1080 - 216 =
    // 864 and the right one 1080 - 154 = 926.
    l->SetPosition(cam->ScreenToWorldPoint(engine::Vec3(0.0f, static_cast<float>(h - h / 5), nearPlane)));
    r->SetPosition(
        cam->ScreenToWorldPoint(engine::Vec3(static_cast<float>(w), static_cast<float>(h - h / 7), nearPlane)));
    l->Translate(engine::Vec3(-offset, 0, 0));
    r->Translate(engine::Vec3(offset, 0, 0));
    r->Translate(engine::Vec3(0, 0, 5));
    l->Translate(engine::Vec3(0, 0, 5));
}

} // namespace Tarn::Visual

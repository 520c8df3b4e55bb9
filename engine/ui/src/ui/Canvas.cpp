/*
 * Answers layout questions for a canvas: its scale, its size in canvas units, its sorting order
 * and whether it shows. Nested canvases take scale and order from the outermost canvas, found by
 * walking up the parents, so their own values for these have no effect. Creation and destruction
 * are passed on to the UI system.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/io/FieldVisitor.h"
#include "engine/platform/Input.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {
// Without a current engine or a UiSystem in it, this does nothing, so a canvas can be made or
// destroyed outside a running engine.
void TellUi() {
    if (Engine* engine = Engine::TryCurrent())
        if (auto* ui = engine->FindSystem<UiSystem>()) ui->CanvasesChanged();
}
} // namespace

void Canvas::Created() { TellUi(); }
void Canvas::Destroyed() { TellUi(); }

bool Canvas::IsRootCanvas() const {
    for (const SceneObject* o = Owner().Parent(); o; o = o->Parent())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

const Canvas& Canvas::RootCanvas() const {
    const Canvas* root = this;
    for (const SceneObject* o = Owner().Parent(); o; o = o->Parent())
        if (auto* c = o->GetComponent<Canvas>()) root = c;
    return *root;
}

Canvas& Canvas::RootCanvas() { return const_cast<Canvas&>(static_cast<const Canvas*>(this)->RootCanvas()); }

float Canvas::ScaleFactor(Vec2 screen) const {
    const Canvas& root = RootCanvas();
    const Vec2 ref = root.referenceResolution;
    // Guards the divisions and logarithms below, which need sizes above zero.
    if (ref.x <= 0 || ref.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    if (root.screenMatchMode == ScreenMatchMode::Expand) return std::min(screen.x / ref.x, screen.y / ref.y);
    const float logW = std::log2(screen.x / ref.x);
    const float logH = std::log2(screen.y / ref.y);
    const float m = std::clamp(root.matchWidthOrHeight, 0.0f, 1.0f);
    // Blending logarithms makes doubling one axis and halving the other cancel out at 0.5. With a
    // reference of 800x600 and a screen of 1600x600, logW is 1 and logH is 0: a match of 0 gives
    // 2, 1 gives 1, and 0.5 gives about 1.41.
    return std::exp2(logW + (logH - logW) * m);
}

float Canvas::ScaleFactor() const { return ScaleFactor(Input::ScreenSize()); }

Vec2 Canvas::CanvasSize() const { return Input::ScreenSize() / ScaleFactor(); }

bool Canvas::IsShown() const {
    if (!IsActiveAndEnabled()) return false;
    for (const SceneObject* o = Owner().Parent(); o; o = o->Parent())
        if (auto* c = o->GetComponent<Canvas>(); c && !c->IsActiveAndEnabled()) return false;
    return true;
}

int32_t Canvas::EffectiveSortingOrder() const { return RootCanvas().sortingOrder; }

void Canvas::Fields(FieldVisitor& f) {
    f("renderMode", renderMode);
    f("worldCamera", worldCamera);
    f("planeDistance", planeDistance);
    f("sortingOrder", sortingOrder);
    f("referenceResolution", referenceResolution);
    f("screenMatchMode", screenMatchMode);
    f("matchWidthOrHeight", matchWidthOrHeight);
}

} // namespace engine

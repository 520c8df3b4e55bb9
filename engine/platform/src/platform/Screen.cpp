/*
 * Answers size and density from the current engine's Screen, or with defaults when there is no
 * engine or no Screen in it. SetSize skips a side that is not positive: SetSize(0, 600) changes
 * the height alone.
 */
#include "engine/platform/Screen.h"

#include "engine/core/Engine.h"

namespace engine {
namespace {
const Screen* CurrentScreen() {
    Engine* e = Engine::TryCurrent();
    return e ? e->FindSystem<Screen>() : nullptr;
}
} // namespace

int Screen::Width() {
    const Screen* s = CurrentScreen();
    return s ? s->width_ : DefaultWidth;
}

int Screen::Height() {
    const Screen* s = CurrentScreen();
    return s ? s->height_ : DefaultHeight;
}

float Screen::Dpi() {
    const Screen* s = CurrentScreen();
    return s ? s->dpi_ : 400.0f;
}

void Screen::SetSize(int width, int height) {
    if (width > 0) width_ = width;
    if (height > 0) height_ = height;
}

} // namespace engine

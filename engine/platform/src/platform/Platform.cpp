/*
 * Connects the engine to its platform backend and supplies the headless one. Platform::Run pumps
 * the backend; pointer events wait in the backend's queue until TakePointerEvents empties it. The
 * headless backend has no events of its own and just keeps Screen at a fixed size.
 */
#include "engine/platform/PlatformBackend.h"

#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"

namespace engine {

std::vector<RawPointerEvent> PlatformBackend::TakePointerEvents() {
    std::vector<RawPointerEvent> out;
    // Swapping leaves the queue empty, so an event is handed out once.
    out.swap(pointerEvents_);
    return out;
}

PlatformBackend* Platform::Current() {
    Engine* e = Engine::TryCurrent();
    if (!e) return nullptr;
    Platform* p = e->FindSystem<Platform>();
    return p ? &p->Backend() : nullptr;
}

void Platform::Run(FramePhase, float) {
    if (Engine* e = Engine::TryCurrent()) backend_->PumpEvents(*e);
}

namespace {
class HeadlessBackend final : public PlatformBackend {
public:
    HeadlessBackend(int w, int h) : width_(w), height_(h) {}
    const char* Name() const override { return "headless"; }
    void PumpEvents(Engine& engine) override {
        // Repeated at each pump, so a size set on Screen by other code lasts only until the next
        // one.
        if (auto* s = engine.FindSystem<Screen>()) s->SetSize(width_, height_);
    }
    bool HasGraphics() const override { return false; }
    int DrawableWidth() const override { return width_; }
    int DrawableHeight() const override { return height_; }
    void Present() override {}
    bool SetVsync(bool) override { return false; }

private:
    int width_, height_;
};
} // namespace

std::unique_ptr<PlatformBackend> CreateHeadlessBackend(int width, int height) {
    // Each side falls back separately: 0 by 600 becomes DefaultWidth by 600.
    return std::make_unique<HeadlessBackend>(width > 0 ? width : Screen::DefaultWidth,
                                             height > 0 ? height : Screen::DefaultHeight);
}

} // namespace engine

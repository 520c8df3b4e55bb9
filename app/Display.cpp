#include "Display.h"

#include "ProductNames.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/AssetCatalogue.h"
#include "engine/platform/Input.h"
#include "engine/platform/PlatformBackend.h"
#include "engine/platform/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"

namespace bladeway_app {
namespace {

// Window-only keys: F3 toggles the frame-time overlay, F5 reloads the changed content files at the
// next level set-up, Cancel (Escape) quits.
class WindowKeys final : public engine::EngineSystem {
public:
    bool RunsIn(engine::FramePhase phase) const override { return phase == engine::FramePhase::Late; }
    int Order() const override { return 1000; }
    void Run(engine::FramePhase, float) override {
        engine::Engine& e = engine::Engine::Current();
        if (engine::Input::GetKeyDown(engine::Key::F3))
            if (auto* r = e.FindSystem<engine::Renderer>()) r->SetOverlayVisible(!r->OverlayVisible());
        if (engine::Input::GetKeyDown(engine::Key::F5)) {
            e.System<engine::AssetCatalogue>().RequestReload();
            engine::Log::Info("content: changed files reload at the next level set-up");
        }
        if (engine::Input::GetButtonDown("Cancel")) e.RequestQuit();
    }
};

} // namespace

engine::Result<Display> OpenDisplay(engine::Engine& engine, const Options& o) {
    Display d;
    std::unique_ptr<engine::PlatformBackend> backend;
    if (!o.headless) {
        engine::WindowOptions w;
        w.title = kWindowTitle;
        auto r = engine::CreateWindowBackend(w);
        if (!r) return engine::Error{"bladeway: cannot open a window: " + r.ErrorMessage()};
        backend = std::move(r.Value());
        d.windowed = true;
    } else if (!o.screenshot.empty()) {
        // Offscreen GL at the virtual screen's size, so --screenshot works without a display.
        engine::WindowOptions w;
        w.title = kWindowTitle;
        w.offscreen = true;
        w.width = o.screenWidth;
        w.height = o.screenHeight;
        w.vsync = false;
        auto r = engine::CreateWindowBackend(w);
        if (r) backend = std::move(r.Value());
        else
            engine::Log::Error("bladeway: no offscreen graphics (" + r.ErrorMessage() +
                               "); running headless without pictures");
    }

    // The assembled engine has a headless backend and screen at the options' size; a window or an
    // offscreen surface takes its place.
    if (!o.headless) engine.System<engine::Screen>().SetSize(backend->DrawableWidth(), backend->DrawableHeight());
    auto& platform = engine.System<engine::Platform>();
    if (backend) platform.SetBackend(std::move(backend));
    d.backend = &platform.Backend();
    auto& renderer = engine.System<engine::Renderer>();
    if (d.backend->HasGraphics()) {
        if (engine::Status s = renderer.AttachBackend(*d.backend); !s) {
            if (d.windowed) return engine::Error{"bladeway: " + s.ErrorMessage()};
            engine::Log::Error("bladeway: " + s.ErrorMessage() + "; running headless without pictures");
        }
    }
    // Where nothing draws, the canvases' quads are not built each frame.
    if (auto* ui = engine.FindSystem<engine::UiSystem>()) ui->SetPresenting(renderer.HasGraphics());
    if (d.windowed) engine.AddSystem<WindowKeys>();
    return d;
}

} // namespace bladeway_app

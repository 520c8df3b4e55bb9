#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Result.h"
#include "engine/platform/RawPointerEvent.h"

namespace engine {

class Engine;

// How a run meets the machine: events in, pictures out. Two implementations: headless (no window,
// no graphics, a virtual screen) and an SDL2 window with an OpenGL 3.3 core context (also
// offscreen, with no display, for screenshots and tests).
//
// Contract, function by function:
// - PumpEvents(engine): once per frame before the input phase. Keys go to the engine's Input
//   system (Input::KeyEvent), pointer events into the queue below, the window's drawable size
//   into the Screen system. A close request (window closed, SIGINT through SDL) sets
//   CloseRequested().
// - TakePointerEvents(): hands over and empties the queue, oldest first.
// - PushPointerEvent(event): queues an event as if the platform reported it (replays, tests).
// - HasGraphics(): a GL context is current on this thread and stays so while the backend lives.
// - DrawableWidth/Height(): size of the default framebuffer in pixels.
// - Present(): shows the frame (swap buffers; waits for vsync when it is on). No-op headless.
// - SetVsync(on): true when the platform accepted the setting.
class PlatformBackend {
public:
    virtual ~PlatformBackend() = default;
    virtual const char* Name() const = 0;
    virtual void PumpEvents(Engine& engine) = 0;
    virtual bool CloseRequested() const { return closeRequested_; }
    virtual bool HasGraphics() const = 0;
    virtual int DrawableWidth() const = 0;
    virtual int DrawableHeight() const = 0;
    virtual void Present() = 0;
    virtual bool SetVsync(bool on) = 0;
    // The address of a GL function (for the renderer's loader); null without graphics.
    virtual void* GlProcAddress(const char* /*name*/) const { return nullptr; }

    std::vector<RawPointerEvent> TakePointerEvents();
    void PushPointerEvent(const RawPointerEvent& event) { pointerEvents_.push_back(event); }

protected:
    std::vector<RawPointerEvent> pointerEvents_;
    bool closeRequested_ = false;
};

struct WindowOptions {
    std::string title = "app"; // the window's caption: the program passes its own name
    // Window size in screen points; 0: a portrait 9:16 window fitted to the display.
    int width = 0;
    int height = 0;
    bool vsync = true;
    bool resizable = true;
    // No display: SDL's offscreen video driver (EGL on Mesa); the window is never shown.
    bool offscreen = false;
    // An OpenGL ES 3.0 context instead of desktop OpenGL 3.3 core (phones; tests of the ES path).
    bool gles = false;
};

// No window and no graphics: a virtual screen of the given size.
std::unique_ptr<PlatformBackend> CreateHeadlessBackend(int width, int height);
// An SDL2 window with an OpenGL 3.3 core context made current on this thread. The error carries
// SDL's or the driver's message.
Result<std::unique_ptr<PlatformBackend>> CreateWindowBackend(const WindowOptions& options);
// Whether a window could be shown: a display SDL can draw on. Without one (no X or Wayland
// display) the error says so and names the headless and virtual-display ways to play.
Status CheckWindowDisplay();

// The engine system that owns the backend of a run and pumps its events at the start of each
// frame's input phase (before any other input-phase system). Reach it with
// Engine::FindSystem<Platform>() or Platform::Current() (null when none).
class Platform final : public EngineSystem {
public:
    static constexpr std::string_view OwningModule = "platform";
    explicit Platform(std::unique_ptr<PlatformBackend> backend) : backend_(std::move(backend)) {}
    PlatformBackend& Backend() { return *backend_; }
    // Replaces the backend (the program swaps the assembled headless one for a window); the old
    // one is closed at once.
    void SetBackend(std::unique_ptr<PlatformBackend> backend) { backend_ = std::move(backend); }
    static PlatformBackend* Current();

    int Order() const override { return -1000; }
    bool RunsIn(FramePhase phase) const override { return phase == FramePhase::Input; }
    void Run(FramePhase phase, float dt) override;

private:
    std::unique_ptr<PlatformBackend> backend_;
};

} // namespace engine

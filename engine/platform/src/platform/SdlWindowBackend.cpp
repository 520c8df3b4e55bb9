// The SDL2 window backend: a window (or SDL's offscreen surface) with an OpenGL 3.3 core context,
// keys into Input, pointer events into the backend's queue, the drawable size into Screen.
#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cstdlib>
#include <map>

#include "engine/core/DriverAllocations.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/platform/PlatformBackend.h"
#include "engine/platform/Screen.h"

namespace engine {
namespace {

// Without a display SDL falls back to a video driver that draws nowhere: a window asked for then
// would be an invisible game that never ends, so it is refused with the ways to play instead.
Status DisplayDriverShows() {
    // SDL names a driver only while video is up, so both callers initialise it first. A null name
    // is treated as no display.
    const char* video = SDL_GetCurrentVideoDriver();
    const std::string name = video ? video : "";
    if (!name.empty() && name != "offscreen" && name != "dummy" && name != "evdev") return {};
    return Error{"no display to show it on (SDL found only its '" + name +
                 "' video driver); play headless with make headless, or under a virtual display with xvfb-run "
                 "make play"};
}

Key MapKey(SDL_Keycode k) {
    switch (k) {
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_AC_BACK: return Key::Back;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN: return Key::Return;
    case SDLK_F3: return Key::F3;
    case SDLK_F5: return Key::F5;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_DELETE: return Key::Delete;
    // PumpEvents drops Unknown, so keys not listed here never reach Input.
    default: return Key::Unknown;
    }
}

// Mouse ids are negative to stay apart from touch indices, which count up from 0. The 0 returned
// here means a button that is not tracked, and PumpEvents drops it before it could pass for the
// first finger.
int MouseButtonId(uint8_t button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return -1;
    case SDL_BUTTON_RIGHT: return -2;
    case SDL_BUTTON_MIDDLE: return -3;
    default: return 0;
    }
}

class SdlWindowBackend final : public PlatformBackend {
public:
    // Undoes Open in reverse: the context needs its window, and the window needs the video
    // subsystem. Each step is tested because Open can stop halfway.
    ~SdlWindowBackend() override {
        DriverAllocations driver;
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // An error return leaves whatever was already made in the members, for the destructor to clean
    // up.
    Status Open(const WindowOptions& o) {
        DriverAllocations driver;
        offscreen_ = o.offscreen;
#ifdef __EMSCRIPTEN__
        // The page's canvas is the only surface there is: an offscreen picture is drawn there too,
        // at the size asked for, whatever the page's pixel ratio.
        const bool hiddenSurface = false;
#else
        const bool hiddenSurface = o.offscreen;
        if (o.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
#endif
        // Touch is reported as touch; mouse events SDL makes up from touches are dropped below.
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        // Otherwise SDL catches SIGINT and SIGTERM and turns them into quit events. Like the
        // driver hint, it has to be set before video starts.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
#ifdef __EMSCRIPTEN__
        // Under node (the web build's tests and golden run) there is no page and no canvas.
        if (!EM_ASM_INT({ return typeof document != "undefined" && typeof window != "undefined"; }))
            return Error{"no page to draw in: WebGL needs a browser"};
#endif
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Error{std::string("SDL video: ") + SDL_GetError()};
        // Recorded at once, so that the failures below still shut the subsystem down.
        videoUp_ = true;
        if (!o.offscreen)
            if (Status shown = DisplayDriverShows(); !shown) return shown;
#ifdef __EMSCRIPTEN__
        const bool gles = true; // WebGL 2
#else
        const bool gles = o.gles;
#endif
        // The attributes must be set before the window is created, because SDL picks the window's
        // pixel format from them. The version asked for is ES 3.0 or core 3.3.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                            gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        // No depth or stencil bits are requested, so drawing straight to the window cannot count
        // on having them.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

        int w = o.width, h = o.height;
        // One side that is not positive is enough to replace both.
        if (w <= 0 || h <= 0) {
            // Portrait 9:16, most of the display's height.
            SDL_Rect usable{0, 0, 1280, 800};
            // If SDL cannot tell the bounds, the 1280 by 800 default stands.
            if (!hiddenSurface) SDL_GetDisplayUsableBounds(0, &usable);
            h = std::max(320, static_cast<int>(usable.h * 0.85));
            // Integer division rounds down: a usable height of 800 gives h = 680 and w = 6120 / 16
            // = 382. The smallest result is 180 by 320.
            w = h * 9 / 16;
        }
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
#ifdef __EMSCRIPTEN__
        if (o.offscreen) flags &= ~SDL_WINDOW_ALLOW_HIGHDPI; // the canvas at the picture's own size
#endif
        if (o.resizable && !o.offscreen) flags |= SDL_WINDOW_RESIZABLE;
        if (hiddenSurface) flags |= SDL_WINDOW_HIDDEN;
        window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
        if (!window_) return Error{std::string("SDL window: ") + SDL_GetError()};
        context_ = SDL_GL_CreateContext(window_);
        if (!context_)
            return Error{std::string(gles ? "OpenGL ES 3.0 context: " : "OpenGL 3.3 core context: ") + SDL_GetError()};
        if (SDL_GL_MakeCurrent(window_, context_) != 0) return Error{std::string("OpenGL context: ") + SDL_GetError()};
#ifndef __EMSCRIPTEN__
        // The swap interval belongs to the current context, so this has to follow
        // SDL_GL_MakeCurrent. Its result is ignored: a refused interval does not fail the opening.
        SetVsync(o.vsync && !o.offscreen); // in a browser the page's animation frames pace the run
#endif
        if (!o.offscreen) SDL_SetWindowMinimumSize(window_, 90, 160);
        return {};
    }

    const char* Name() const override { return offscreen_ ? "offscreen" : "window"; }
    bool HasGraphics() const override { return context_ != nullptr; }
    int DrawableWidth() const override {
        // Drawable sizes are in pixels; on a high-density display they can exceed the window size
        // the window was created with.
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        return w;
    }
    int DrawableHeight() const override {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        return h;
    }
    void Present() override {
        DriverAllocations driver;
        SDL_GL_SwapWindow(window_);
    }
    // The result tells whether the driver took the setting, for switching off as well as on.
    bool SetVsync(bool on) override {
        if (!on) return SDL_GL_SetSwapInterval(0) == 0;
        // Tries adaptive sync first, where a late frame is shown at once instead of waiting for
        // the next refresh, then plain vsync if that is not supported.
        return SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    }
    void* GlProcAddress(const char* name) const override { return SDL_GL_GetProcAddress(name); }

    // Drains SDL's queue in one go: keys and text go straight to Input, pointer events to the
    // backend's queue. Screen is updated last. Input and Screen may both be absent.
    void PumpEvents(Engine& engine) override {
        Input* input = engine.FindSystem<Input>();
        int dw = 0, dh = 0, ww = 0, wh = 0;
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
        SDL_GetWindowSize(window_, &ww, &wh);
        // SDL gives mouse positions in window units, while the engine gets drawable pixels. The
        // ratio is taken once per pump, so a resize found in the loop affects positions from the
        // next pump on.
        const float sx = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
        const float sy = wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1.0f;
        // Also turns y over, from SDL's top-left origin to a bottom-left one. With a 400 by 700
        // window and an 800 by 1400 drawable, (100, 50) becomes (200, 1300).
        auto mousePos = [&](int x, int y) {
            return Vec2(static_cast<float>(x) * sx, static_cast<float>(dh) - static_cast<float>(y) * sy);
        };
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
            case SDL_QUIT: closeRequested_ = true; break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Auto-repeat is dropped, so holding a key is a single press to Input. Repeated
                // characters still arrive through SDL_TEXTINPUT.
                if (e.key.repeat) break;
                if (Key k = MapKey(e.key.keysym.sym); k != Key::Unknown && input)
                    input->KeyEvent(k, e.type == SDL_KEYDOWN);
                break;
            case SDL_TEXTINPUT:
                if (input) input->TextEvent(e.text.text); // typed text for the focused input field
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                const int id = MouseButtonId(e.button.button);
                if (id == 0) break;
                // Bit n stands for id -n: left is 2, right is 4, middle is 8.
                if (e.type == SDL_MOUSEBUTTONDOWN) buttons_ |= 1u << (-id);
                else buttons_ &= ~(1u << (-id));
                mouse_ = mousePos(e.button.x, e.button.y);
                PushPointerEvent(
                    {id, e.type == SDL_MOUSEBUTTONDOWN ? RawPointerEvent::Down : RawPointerEvent::Up, mouse_, {}});
                break;
            }
            case SDL_MOUSEMOTION: {
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                mouse_ = mousePos(e.motion.x, e.motion.y);
                // A move carries one id: the first held button in the order left, right, middle,
                // or -1 when none is held. With right and middle down, buttons_ is 12, bit 1 is
                // clear and bit 2 is set, so the id is -2.
                int id = -1;
                for (int b = 1; b <= 3; ++b)
                    if (buttons_ & (1u << b)) {
                        id = -b;
                        break;
                    }
                PushPointerEvent({id, RawPointerEvent::Move, mouse_, {}});
                break;
            }
            case SDL_MOUSEWHEEL:
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                // The scroll is placed at the last mouse position seen, which is (0, 0) until a
                // first button or motion event.
                PushPointerEvent({-1, RawPointerEvent::Scroll, mouse_,
                                  Vec2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y))});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                // Touch positions come as fractions of the window, so they are multiplied by the
                // drawable size without sx and sy. On 800 by 1400, (0.25, 0.1) becomes (200,
                // 1260).
                const Vec2 p(e.tfinger.x * static_cast<float>(dw), (1.0f - e.tfinger.y) * static_cast<float>(dh));
                int index = FingerIndex(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
                // A motion or lift of a finger whose press was not recorded has no index and is
                // dropped.
                if (index < 0) break;
                const auto type = e.type == SDL_FINGERDOWN ? RawPointerEvent::Down
                                  : e.type == SDL_FINGERUP ? RawPointerEvent::Up
                                                           : RawPointerEvent::Move;
                PushPointerEvent({index, type, p, {}});
                // Erased after the event is queued, which frees the index for the next finger to
                // land.
                if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
                break;
            }
            default: break;
            }
        }
        if (auto* s = engine.FindSystem<Screen>()) {
            // Read again, because the events just handled may include a resize.
            SDL_GL_GetDrawableSize(window_, &dw, &dh);
            s->SetSize(dw, dh);
            float ddpi = 0;
            // Scaled by sx to match the drawable pixels reported as the screen size. When SDL does
            // not know the density, the earlier value stays.
            if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
                s->SetDpi(ddpi * sx);
        }
    }

private:
    // Touches are numbered 0, 1, ... by the lowest free index, kept until the finger lifts.
    int FingerIndex(SDL_FingerID id, bool down) {
        // A finger already known keeps its index; only a press may add one.
        auto it = fingers_.find(id);
        if (it != fingers_.end()) return it->second;
        if (!down) return -1;
        int index = 0;
        // Tries 0, 1, 2 and so on until no finger holds the number. The break skips the loop's
        // increment, so index stays on the free one: with 0 and 2 in use, the second pass finds 1
        // free and stops there.
        for (bool taken = true; taken; ++index) {
            taken = false;
            for (auto& [fid, i] : fingers_)
                if (i == index) taken = true;
            if (!taken) break;
        }
        fingers_[id] = index;
        return index;
    }

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool videoUp_ = false;
    bool offscreen_ = false;
    // Mouse buttons now held, kept between pumps so that a later move can tell a drag from a
    // hover.
    uint32_t buttons_ = 0;
    // In drawable pixels with y upward; kept for wheel events.
    Vec2 mouse_{0, 0};
    std::map<SDL_FingerID, int> fingers_;
};

} // namespace

Status CheckWindowDisplay() {
    // No X or Wayland display named (and no video driver chosen by hand): nothing to ask SDL, whose
    // probing would only print the libraries' own complaints.
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        // A variable that is set but empty counts as unset.
        return v && *v;
    };
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER"))
        return Error{"no display to show it on (neither DISPLAY nor WAYLAND_DISPLAY is set); play headless with make "
                     "headless, or under a virtual display with xvfb-run make play"};
    DriverAllocations driver;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return Error{std::string("no display to show it on (SDL video: ") + SDL_GetError() +
                     "); play headless with make headless, or under a virtual display with xvfb-run make play"};
    // The driver name has to be read before video is shut down again. SDL counts initialisations
    // of a subsystem, so this quit balances the one above and leaves video running if a window
    // already uses it.
    Status shown = DisplayDriverShows();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return shown;
}

Result<std::unique_ptr<PlatformBackend>> CreateWindowBackend(const WindowOptions& options) {
    auto b = std::make_unique<SdlWindowBackend>();
    // On failure b is destroyed on return, which releases whatever Open had managed to create.
    if (Status s = b->Open(options); !s) return Error{s.ErrorMessage()};
    return std::unique_ptr<PlatformBackend>(std::move(b));
}

} // namespace engine

#pragma once
#include <string_view>

#include "engine/core/EngineSystem.h"

namespace engine {

// The size of the screen in pixels, as the game, the UI and the cameras see it: the window's
// drawable size (high-DPI pixels) in a windowed run, the virtual screen in a headless one
// (1080 x 1920 unless --screen WxH). Readable with no window and no graphics: without a Screen
// system on the current engine the accessors read the default virtual screen.
class Screen final : public EngineSystem {
public:
    static constexpr std::string_view OwningModule = "platform";
    static constexpr int DefaultWidth = 1080;
    static constexpr int DefaultHeight = 1920;

    Screen() = default;
    Screen(int width, int height) : width_(width), height_(height) {}

    static int Width();
    static int Height();
    // Dots per inch of the display (a phone-like 400 headless).
    static float Dpi();

    // Set by the platform backend when the window or virtual screen changes.
    void SetSize(int width, int height);
    void SetDpi(float dpi) { dpi_ = dpi; }
    int PixelWidth() const { return width_; }
    int PixelHeight() const { return height_; }

    bool RunsIn(FramePhase) const override { return false; }
    void Run(FramePhase, float) override {}

private:
    int width_ = DefaultWidth;
    int height_ = DefaultHeight;
    float dpi_ = 400;
};

} // namespace engine

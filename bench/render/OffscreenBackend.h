#pragma once
// The render benchmarks' GL context: an offscreen window backend (Mesa's EGL through SDL).
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/platform/PlatformBackend.h"

namespace render_bench {

// An offscreen backend of the given size without vsync, or the reason there is none.
inline engine::Result<std::unique_ptr<engine::PlatformBackend>> OffscreenBackend(int width, int height) {
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        const auto dir = std::filesystem::temp_directory_path() / "bladeway-bench-runtime";
        std::filesystem::create_directories(dir);
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 0);
    }
    engine::WindowOptions o;
    o.offscreen = true;
    o.width = width;
    o.height = height;
    o.vsync = false;
    return engine::CreateWindowBackend(o);
}

} // namespace render_bench

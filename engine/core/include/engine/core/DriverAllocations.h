#pragma once
// Marks a stretch of calls into the window system and GL driver (SDL, EGL, Mesa, LLVM) whose
// allocations the driver keeps for the life of the process and frees, if at all, from code it has
// unloaded by the time the process exits. LeakSanitizer cannot tell those from ours, so the
// sanitizer build does not track allocations made inside such a stretch; elsewhere it is nothing.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
namespace engine {
using DriverAllocations = __lsan::ScopedDisabler;
} // namespace engine
#else
namespace engine {
struct DriverAllocations {
    DriverAllocations() {}
};
} // namespace engine
#endif

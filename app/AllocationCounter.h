#pragma once
#include <cstdint>

namespace bladeway_app {

// Heap allocations made by the calling thread so far (operator new, all forms), for the
// benchmarks' steady-state allocation counts. Null when this build does not count them (the
// sanitizer build keeps its own allocator).
using AllocationCountFn = uint64_t (*)();
AllocationCountFn AllocationCounter();

} // namespace bladeway_app

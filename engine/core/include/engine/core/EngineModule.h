#pragma once
#include <string_view>

namespace engine {

class ComponentRegistry;
class Engine;

// One engine module as the assembly sees it: its name, what it registers (component types, asset
// types and file loaders; safe to call more than once) and the systems it adds to an engine. Each
// module offers one entry header, engine/<module>/Module.h, whose Module() returns this.
struct EngineModule {
    std::string_view name;
    void (*registerTypes)(ComponentRegistry& registry) = nullptr;
    void (*addSystems)(Engine& engine) = nullptr;
};

} // namespace engine

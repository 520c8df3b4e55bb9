#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// Component types by name, for scene files and debug dumps. One of the engine's documented
// process-wide singletons. Types are registered by explicit calls (each engine module's Register,
// called by the engine's assembly, and the game's own list), never by static initialisers.
class ComponentRegistry {
public:
    // The registry the modules' Register functions are handed.
    static ComponentRegistry& Instance();

    using Factory = std::function<std::unique_ptr<Component>()>;

    template <class T> static void Register(const std::string& name) {
        RegisterType(name, typeid(T), [] {
            auto component = std::make_unique<T>();
            component->ticks_ = detail::TicksOf<T>();
            return component;
        });
    }
    static void RegisterType(const std::string& name, std::type_index type, Factory factory);
    static std::unique_ptr<Component> Create(const std::string& name);
    static bool Has(const std::string& name);
    static const std::string* NameOf(std::type_index type);
    static std::vector<std::string> Names();
};

} // namespace engine

#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// Component types by name, for scene files and debug dumps. One of the engine's documented
// process-wide singletons. Types are registered by explicit calls (each engine module's Register,
// called by the engine's assembly, and the game's own list), never by static initialisers.
//
// A type declares the name it is registered under, once, in the type itself:
//   class BoxCollider final : public Collider {
//   public:
//       static constexpr std::string_view RegisteredName = "BoxCollider";
// and a module registers its types by type, in one list: registry.Register<BoxCollider, Rigidbody>().
class ComponentRegistry {
public:
    // The process-wide registry, the one the modules' Register functions are handed.
    static ComponentRegistry& Instance();

    // Registers each type under its RegisteredName. Registering a type again is harmless. A type
    // whose name another type holds is refused (one programmer error naming both types; the first
    // keeps the name), so a name never changes its meaning once a scene file can use it.
    template <class... T> void Register() { (Add(T::RegisteredName, typeid(T), &Make<T>), ...); }

    // A new component of the type registered under the name; null for an unknown name.
    std::unique_ptr<Component> Create(const std::string& name) const;
    bool Has(const std::string& name) const;
    const std::string* NameOf(std::type_index type) const;
    std::vector<std::string> Names() const;

private:
    using Factory = std::unique_ptr<Component> (*)();
    template <class T> static std::unique_ptr<Component> Make() {
        auto component = std::make_unique<T>();
        component->ticks_ = detail::TicksOf<T>();
        return component;
    }
    void Add(std::string_view name, const std::type_info& type, Factory factory);

    struct Entry {
        const std::type_info* type;
        Factory factory;
    };
    std::map<std::string, Entry, std::less<>> byName_;
    std::unordered_map<std::type_index, std::string> names_;
};

} // namespace engine

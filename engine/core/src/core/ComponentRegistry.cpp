/*
 * Keeps one process-wide table from names to component factories and another from types back to
 * names. Add fills both together, and a name stays with the first type that claims it.
 */
#include "engine/core/ComponentRegistry.h"

#include "engine/core/Assert.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Instance() {
    // Built on first use, so registrations made during static initialisation find it ready
    // whatever their order.
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Add(std::string_view name, const std::type_info& type, Factory factory) {
    if (auto it = byName_.find(name); it != byName_.end()) {
        // Registering the same type again under its name is harmless and changes nothing.
        if (*it->second.type == type) return;
        BW_ASSERT(false, "ComponentRegistry: " + detail::TypeNameOf(type) + " is not registered as '" +
                             std::string(name) + "': " + detail::TypeNameOf(*it->second.type) +
                             " holds that name; give the type a RegisteredName of its own");
        return;
    }
    byName_.emplace(std::string(name), Entry{&type, factory});
    // A type added under two names can be created by either, but emplace keeps the first one for
    // NameOf.
    names_.emplace(std::type_index(type), std::string(name));
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.factory();
}

bool ComponentRegistry::Has(const std::string& name) const { return byName_.count(name) != 0; }

const std::string* ComponentRegistry::NameOf(std::type_index type) const {
    auto it = names_.find(type);
    return it == names_.end() ? nullptr : &it->second;
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> out;
    for (auto& [name, entry] : byName_) out.push_back(name);
    return out;
}

} // namespace engine

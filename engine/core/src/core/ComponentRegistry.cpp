/*
 * Keeps two process-wide tables, from names to component factories and from C++ types back to
 * names, which each registration fills together.
 */
#include "engine/core/ComponentRegistry.h"

#include <map>
#include <unordered_map>

namespace engine {
namespace {
struct Registry {
    // Ordered, so Names() comes out sorted.
    std::map<std::string, ComponentRegistry::Factory> byName;
    std::unordered_map<std::type_index, std::string> names;
};
Registry& TheRegistry() {
    // Built on first use, so registrations made during static initialisation find it ready.
    static Registry r;
    return r;
}
} // namespace

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::RegisterType(const std::string& name, std::type_index type, Factory factory) {
    auto& r = TheRegistry();
    // Registering a name again replaces its factory, while the earlier type still maps to that
    // name.
    r.byName[name] = std::move(factory);
    r.names[type] = name;
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) {
    auto& r = TheRegistry();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(const std::string& name) { return TheRegistry().byName.count(name) != 0; }

const std::string* ComponentRegistry::NameOf(std::type_index type) {
    auto& r = TheRegistry();
    auto it = r.names.find(type);
    // The pointer stays valid as more types are added, because unordered_map doesn't move its
    // elements.
    return it == r.names.end() ? nullptr : &it->second;
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [name, f] : TheRegistry().byName) out.push_back(name);
    return out;
}

} // namespace engine

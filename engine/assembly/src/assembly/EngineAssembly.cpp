/*
 * Assembles an engine from a list of modules in two passes: all types are registered first, then
 * systems are added in list order. Either hook of a module may be null and is then skipped.
 */
#include "engine/assembly/EngineAssembly.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"

namespace engine {

std::vector<EngineModule> AllModules() {
    return {core::Module(),     io::Module(),    geometry::Module(), platform::Module(),  render::Module(),
            physics::Module(),  ui::Module(),    audio::Module(),    animation::Module(), camerarig::Module(),
            timeline::Module(), tween::Module(), slicing::Module()};
}

void RegisterModules(std::span<const EngineModule> modules) {
    ComponentRegistry& registry = ComponentRegistry::Instance();
    for (const EngineModule& m : modules)
        if (m.registerTypes) m.registerTypes(registry);
}

void Assemble(Engine& engine, std::span<const EngineModule> modules) {
    RegisterModules(modules);
    // MarkAssembled stands first in the condition, so it is called for modules without systems
    // too; a false result skips that module's addSystems.
    for (const EngineModule& m : modules)
        if (engine.MarkAssembled(m.name) && m.addSystems) m.addSystems(engine);
}

void Assemble(Engine& engine, std::initializer_list<EngineModule> modules) {
    Assemble(engine, std::span<const EngineModule>(modules.begin(), modules.size()));
}

} // namespace engine

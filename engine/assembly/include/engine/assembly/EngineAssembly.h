#pragma once
#include <initializer_list>
#include <span>
#include <vector>

#include "engine/animation/Module.h"
#include "engine/audio/Module.h"
#include "engine/camerarig/Module.h"
#include "engine/core/EngineModule.h"
#include "engine/core/Module.h"
#include "engine/geometry/Module.h"
#include "engine/io/Module.h"
#include "engine/physics/Module.h"
#include "engine/platform/Module.h"
#include "engine/render/Module.h"
#include "engine/slicing/Module.h"
#include "engine/timeline/Module.h"
#include "engine/tween/Module.h"
#include "engine/ui/Module.h"

// Every module's entry header comes with this one, so an assembly can name any module.
namespace engine {

// Every module of the engine, each after the modules it builds on: what the program assembles.
std::vector<EngineModule> AllModules();

// Registers the modules' component types, asset types and loaders (once per process is enough;
// repeating is harmless). Tools that read content without running an engine call this alone.
void RegisterModules(std::span<const EngineModule> modules);

// Puts an engine together: registers the modules' types, then adds each module's systems in the
// order given. The one place the program, the tests and the benchmarks assemble an engine; a test
// asks for the modules its world needs, e.g. Assemble(engine, {io::Module(), physics::Module()}).
void Assemble(Engine& engine, std::span<const EngineModule> modules);
void Assemble(Engine& engine, std::initializer_list<EngineModule> modules);

} // namespace engine

// A core source that reaches up to the physics module: the module graph refuses it (the core's
// library sees only its own headers), shown by the test module_include_against_the_graph_is_refused.
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

// A module that declares it uses io (its CMakeLists.txt) but includes only core headers: the graph
// check refuses the edge nothing uses, shown by the test module_edge_without_an_include_is_refused.
#include "engine/core/Engine.h"

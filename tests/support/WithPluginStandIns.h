#pragma once
#include "RegisterPluginStandIns.h"

// Registers the game's plug-in stand-ins when a fixture is made. Declare it before the fixture's
// engine, so the engine's bridge offers them.
struct WithPluginStandIns {
    WithPluginStandIns() { RegisterPluginStandIns(); }
};

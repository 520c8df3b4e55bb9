#pragma once
#include "engine/core/EngineModule.h"

// The game as a module of the engine's assembly, put together after the engine's own modules:
// it registers the game's component and asset types and the stand-ins of its Java plug-ins (so the
// platform module's bridge offers them), and adds the game's services (GameServices).
engine::EngineModule GameModule();

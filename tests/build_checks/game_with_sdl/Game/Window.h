#pragma once
// A game header that reaches past the engine for the platform: the include check refuses it.
#include <vector>

#include <SDL2/SDL.h>

#include "engine/core/Component.h"

#pragma once
// The game flow stands on the framework: this include runs the right way.
#include "Tarn/Analytics/LevelEvents.h"

#pragma once

// Registers every component and asset type of the game with the engine's registries.
// One explicit list, so a static library never drops a type.
void RegisterGameTypes();

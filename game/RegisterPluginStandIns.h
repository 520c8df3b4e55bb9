#pragma once

// Registers the desktop stand-ins of the game's Java plug-ins as plug-in classes of the engine's
// bridge, so every engine made afterwards offers them under the plug-ins' own class names. The
// desktop program calls it at start-up, next to RegisterGameTypes(); safe to call more than once.
void RegisterPluginStandIns();

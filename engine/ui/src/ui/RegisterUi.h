#pragma once

namespace engine {

// Registers the UI component types and the font loader (called from RegisterEngineComponents).
void RegisterUiTypes();

} // namespace engine

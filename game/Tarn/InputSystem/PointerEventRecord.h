#pragma once
#include "engine/ui/PointerEventData.h"

namespace Tarn::InputSystem {

// The pointer event record handed along the routes: the engine's own. The game reads its
// `pointerId` (one per finger; mouse buttons are negative) and screen `position` in pixels,
// origin at the bottom-left corner.
using PointerEventRecord = engine::PointerEventData;

} // namespace Tarn::InputSystem

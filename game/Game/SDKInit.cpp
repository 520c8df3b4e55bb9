/*
 * Configures the tweening library as soon as the component is created.
 */
#include "Game/SDKInit.h"

#include "engine/tween/Tweens.h"

void SDKInit::Created() { engine::Tweens::Init(/*recycleAllByDefault*/ true, /*useSafeMode*/ true); }

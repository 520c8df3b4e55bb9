#pragma once
// The framework's analytics bridge reaching up into the game flow: refused by the folder order.
#include "Game/GameManager.h"

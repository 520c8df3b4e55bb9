#pragma once
// The cuttables are written against the runner (ICutable, Character and its animation driver's
// AttackSide) and the level controller's run money. They build once those are part of the game;
// until then this reads 0 and the cuttables' sources compile to nothing.
#if __has_include("Runtime/CutableSystem/ICutable.h") && __has_include("Runtime/CharacterSystem/Character.h") && \
    __has_include("Runtime/CharacterSystem/CharacterAnimatorController.h") && __has_include("Game/LevelController.h")
#define BW_HAS_CUTABLE_DEPENDENCIES 1
#else
#define BW_HAS_CUTABLE_DEPENDENCIES 0
#endif

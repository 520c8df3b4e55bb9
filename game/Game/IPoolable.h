#pragma once
#include "Game/UnitType.h"

namespace engine {
class SceneObject;
}

// A component the object pool can hand out and take back.
class IPoolable {
public:
    virtual ~IPoolable() = default;
    virtual UnitType Type() const = 0;
    // The unit's transform (its object); may be missing.
    virtual engine::SceneObject* Transform() const = 0;
    // Switches the unit off as it is handed back.
    virtual void Off() = 0;
    // Prepares the unit for a new use as it is handed out.
    virtual void Reset() = 0;
};

#pragma once
#include "Game/Temp.h"
#include "engine/core/Component.h"

// Base of the items a tap can pick up (PickUpAbleManager rays them on layer 8).
class IPickUpAbleItem : public engine::Component {
public:
    // Logs "Picked Up" and answers true; items add what picking does.
    virtual bool PickUp();
    // Picks the item: type is Something when PickUp answered true, None when it refused.
    bool CheckPicked(Temp& type);
};

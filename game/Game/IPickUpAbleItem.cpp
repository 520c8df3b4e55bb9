/*
 * Turns the answer of the virtual PickUp into a Temp value, so an override decides what
 * CheckPicked reports.
 */
#include "Game/IPickUpAbleItem.h"

#include "engine/core/Log.h"

bool IPickUpAbleItem::PickUp() {
    engine::Log::Info("Picked Up");
    return true;
}

bool IPickUpAbleItem::CheckPicked(Temp& type) {
    const bool picked = PickUp();
    type = picked ? Temp::Something : Temp::None;
    return picked;
}

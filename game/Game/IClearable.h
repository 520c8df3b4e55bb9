#pragma once

// A level object that takes part in LevelController::ClearLvl().
class IClearable {
public:
    virtual ~IClearable() = default;
    virtual void Clear() = 0;
};

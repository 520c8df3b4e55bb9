#pragma once

// A level object that takes part in LevelController::ResetObjects().
class IResetable {
public:
    virtual ~IResetable() = default;
    virtual void ResetObj() = 0;
};

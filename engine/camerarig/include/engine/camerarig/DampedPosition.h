#pragma once
#include "engine/camerarig/CameraState.h"

namespace engine {

// A body stage's position from one frame to the next: damped toward each frame's desired place
// (DampInFrame), or put there at once when there is no valid previous frame to damp from.
class DampedPosition {
public:
    Vec3 Step(const Vec3& desired, const Quat& frame, const Vec3& dampTime, float dt, bool previousValid) {
        position_ = previousValid && have_ ? DampInFrame(position_, desired, frame, dampTime, dt) : desired;
        have_ = true;
        return position_;
    }
    // The next step damps from here (a camera placed by hand).
    void Force(const Vec3& position) {
        position_ = position;
        have_ = true;
    }
    // The next step goes straight to its desired place.
    void Forget() { have_ = false; }
    // Moves the kept position with a target that jumped, so the jump is not damped.
    void Shift(const Vec3& delta) { position_ += delta; }

private:
    Vec3 position_{0, 0, 0};
    bool have_ = false;
};

} // namespace engine

#pragma once

namespace engine {

// How Rigidbody::AddForce and AddTorque apply their vector.
enum class ForceMode {
    Force,          // continuous force (N, N·m) over the next step; depends on mass
    Acceleration,   // continuous acceleration (m/s², rad/s²) over the next step; ignores mass
    Impulse,        // instant change of momentum (N·s); depends on mass
    VelocityChange, // instant change of velocity (m/s, rad/s); ignores mass
};

} // namespace engine

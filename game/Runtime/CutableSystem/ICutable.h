#pragma once

namespace Bladeway::Runtime::CutableSystem {

// Everything the runner can cut. The runner finds it as a component on the object of a collider
// that enters one of its cut volumes, and always passes forceParts = true.
class ICutable {
public:
    virtual ~ICutable() = default;
    virtual void Cut(bool forceParts) = 0;
};

} // namespace Bladeway::Runtime::CutableSystem

#pragma once
#include <string_view>

#include "Runtime/CutableSystem/ICutable.h"
#include "engine/core/Component.h"

namespace Additions {

// A plain cuttable target standing on the course: the first cut switches its colliders off (so no
// other volume cuts it again in the same step) and hides its object. Later cuts do nothing.
class StaticCutable final : public engine::Component, public Bladeway::Runtime::CutableSystem::ICutable {
public:
    static constexpr std::string_view RegisteredName = "StaticCutable";
    void Cut(bool forceParts) override;
    bool IsCut() const { return cut_; }

private:
    bool cut_ = false;
};

} // namespace Additions

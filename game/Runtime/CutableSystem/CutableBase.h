#pragma once
#include <string_view>

#include "Runtime/CutableSystem/ICutable.h"
#include "engine/core/Component.h"

namespace Bladeway::Runtime::CutableSystem {

// The plain cuttable: a cut pays one unit of run money and removes the object. A second cut of
// the same object (two volumes in one step) pays nothing.
class CutableBase : public engine::Component, public ICutable {
public:
    static constexpr std::string_view RegisteredName = "CutableBase";
    void Cut(bool forceParts) override;
    bool IsCut() const { return cut_; }

private:
    bool cut_ = false;
};

} // namespace Bladeway::Runtime::CutableSystem

#pragma once
#include <cstdint>

namespace Tarn::Visual {

// The kinds of pooled effect.
class VFXtypes {
public:
    enum class VFXTypes : int32_t { hair = 0, spray = 1, plusOne = 2, coinShower = 3, flyingCoins = 4 };
    // The kind's name as written in the enumeration ("coinShower"); "unknown" outside it.
    static const char* Name(VFXTypes type);
};

} // namespace Tarn::Visual

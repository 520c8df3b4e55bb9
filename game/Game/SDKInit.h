#pragma once
#include <string_view>

#include "engine/core/Component.h"

// Initialises the tweening library when it is created: every tween recycled by default, safe mode
// on (a tween whose target is destroyed is killed silently). It does nothing else.
class SDKInit final : public engine::Component {
public:
    static constexpr std::string_view RegisteredName = "SDKInit";
    void Created() override;
};

#pragma once
// The state behind the Analytics facade, one per engine: a system of the platform module that
// takes no part in the frame. Internal to the platform module.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/platform/Analytics.h"

namespace engine {

class AnalyticsService final : public EngineSystem {
public:
    static constexpr std::string_view OwningModule = "platform";
    bool RunsIn(FramePhase) const override { return false; }
    void Run(FramePhase, float) override {}
    std::vector<AnalyticsEvent> buffer;
    std::vector<std::string> flushed;
    // The reason of the last failed append, so a lasting failure is reported once.
    std::string lastWriteError;
};

} // namespace engine

#pragma once
#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"

namespace Tarn::Analytics {

// Reports the start and the finish of every level, with the level's play time measured on the
// engine's monotonic clock (simulated time in headless runs, so replays report the same times).
class LvlEvents final : public engine::Component {
public:
    static constexpr std::string_view RegisteredName = "LvlEvents";
    void Created() override;
    void Destroyed() override;
    void LevelStart(int32_t Level);
    void LevelFinished(bool won, int32_t place, int32_t level);

private:
    double _lvlStartTime = 0.0;
};

} // namespace Tarn::Analytics

#pragma once
#include <string_view>

#include "Tarn/InputSystem/PointerEventRecord.h"
#include "engine/core/Component.h"

namespace Bladeway::Runtime::LevelSystem {
class Level;
}

namespace Feedback {

// The quick-time event's sounds: a call when the meter opens, so the player looks up for the
// moment to tap; the tap that takes the points; the coins when they are paid, tapped or not. It
// follows each spawned level's onQte, as the indicators do, and hears the taps on the input
// surface's pointer-down route, subscribed when the scene starts, so before the level, which
// subscribes when its event opens: the tap sounds before the coins.
class QteSounds final : public engine::Component {
public:
    static constexpr std::string_view RegisteredName = "QteSounds";

    void SpawnLevelHandler(Bladeway::Runtime::LevelSystem::Level& level);
    void QteHandler(bool open);
    void TapHandler(const Tarn::InputSystem::PointerEventRecord& record);

    void Started() override;
    void Destroyed() override;

private:
    bool open_ = false;
};

} // namespace Feedback

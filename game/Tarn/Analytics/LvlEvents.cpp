/*
 * Turns the game flow's level start and level finish events into analytics reports. Creation
 * subscribes both handlers and destruction unsubscribes them; in between, each start stores a
 * clock reading that the next finish subtracts to get the play time.
 */
#include "Tarn/Analytics/LvlEvents.h"

#include <cmath>
#include <limits>

#include "Common/GameFlowEvents.h"
#include "Tarn/Analytics/EventsManager.h"
#include "engine/core/Time.h"

namespace Tarn::Analytics {

void LvlEvents::Created() {
    (void)EventsManager::Instance(); // the analytics service is ready before the first event
    // GameManager's level events.
    GameFlowEvents::Current().levelFinished.Add(this, &LvlEvents::LevelFinished);
    GameFlowEvents::Current().levelStarted.Add(this, &LvlEvents::LevelStart);
}

void LvlEvents::Destroyed() {
    GameFlowEvents::Current().levelFinished.Remove(this, &LvlEvents::LevelFinished);
    GameFlowEvents::Current().levelStarted.Remove(this, &LvlEvents::LevelStart);
}

void LvlEvents::LevelStart(int32_t Level) {
    _lvlStartTime = engine::Time::Monotonic();
    EventsManager::Instance().SendLevelStart(Level, "Level_" + std::to_string(Level), Level, 1, false, "standart");
}

void LvlEvents::LevelFinished(bool won, int32_t place, int32_t level) {
    // Whole seconds, rounded down: 12.9 is reported as 12. The cap is tested while the value is
    // still a double, because converting a double outside the int32_t range is undefined
    // behaviour.
    const double elapsed = std::trunc(engine::Time::Monotonic() - _lvlStartTime);
    const int32_t seconds = elapsed >= std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                                           : static_cast<int32_t>(elapsed);
    EventsManager::Instance().SendLevelFinish(level, "Level_" + std::to_string(level), level, 1, won ? "Won" : "Lost",
                                              seconds, place, false, "standart");
}

} // namespace Tarn::Analytics

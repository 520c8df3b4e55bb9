#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Analytics.h"

namespace Tarn::Analytics {

// Builds the parameters of the game's analytics events, hands each event to the analytics service
// and flushes the service's buffer at once. One instance per engine, made on first use.
class EventsManager {
public:
    using Parameters = std::vector<engine::AnalyticsParameter>;
    // A string parameter that may be missing (sent as null).
    using Text = std::optional<std::string>;

    struct AdsType {
        static const char* inter() { return "interstitial"; }
        static const char* rewarded() { return "rewarded"; }
    };
    struct Available {
        static const char* success() { return "success"; }
        static const char* not_available() { return "not_available"; }
    };

    static EventsManager& Instance();
    // Makes the engine's analytics service at once, so that it never has to be made from inside a
    // frame phase (a tap dispatched by the pointer system starts a level, which sends an event).
    EventsManager();

    void SendLevelStart(int32_t level_number, Text level_name, int32_t level_count, int32_t level_loop,
                        bool level_random, Text level_diff);
    void SendLevelFinish(int32_t level_number, Text level_name, int32_t level_count, int32_t level_loop,
                         Text level_result, int32_t time, int32_t progress, bool level_random, Text level_diff);
    void SendAdsAvaliable(Text ad_type, Text placement, Text available, bool connection);
    void SendAdsStart(Text ad_type, Text placement, bool connection, Text result);
    void SendAdsWatch(Text ad_type, Text placement, bool connection, Text result);

    // "SendEvent: " then, per parameter, one blank, the key and the value's text.
    static std::string DebugLogText(const Parameters& eventData);
    static void DebugLogEventsData(const Parameters& eventData);

private:
    static void Send(const std::string& name, Parameters parameters);
};

} // namespace Tarn::Analytics

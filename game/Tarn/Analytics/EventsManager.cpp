/*
 * Turns each level or ad event into a list of keyed values and passes it through Send(), which
 * reports it to the analytics service and flushes. Level events are also written to the log first,
 * while ad events are not. The methods keep no state between calls.
 */
#include "Tarn/Analytics/EventsManager.h"

#include "Common/GameServices.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace Tarn::Analytics {
namespace {
// A missing text becomes the null value, which stays distinct from an empty string, and its key is
// still sent.
engine::AnalyticsValue TextValue(const EventsManager::Text& t) {
    if (!t) return std::monostate{};
    return *t;
}
// Gives the three ad events the same four keys; for the availability event, the availability
// travels as "result".
EventsManager::Parameters AdParameters(const EventsManager::Text& adType, const EventsManager::Text& placement,
                                       const EventsManager::Text& result, bool connection) {
    return {{"ad_type", TextValue(adType)},
            {"placement", TextValue(placement)},
            {"result", TextValue(result)},
            {"connection", connection}};
}
} // namespace

// The result is discarded because the call is made only for its side effect of creating the
// service.
EventsManager::EventsManager() { (void)engine::Analytics::Buffered(); }

EventsManager& EventsManager::Instance() {
    return engine::Engine::Current().System<GameServices>().Get<EventsManager>();
}

std::string EventsManager::DebugLogText(const Parameters& eventData) {
    std::string line = "SendEvent: ";
    for (auto& p : eventData) {
        line += " " + p.key;
        // A null value matches none of these branches and leaves its key alone on the line. The
        // prefix ends in a blank and each parameter adds its own, so level_number 3 with a null
        // level_name reads "SendEvent:  level_number3 level_name".
        if (auto* i = std::get_if<int32_t>(&p.value)) line += std::to_string(*i);
        else if (auto* b = std::get_if<bool>(&p.value)) line += *b ? "True" : "False";
        else if (auto* s = std::get_if<std::string>(&p.value)) line += *s;
    }
    return line;
}

void EventsManager::DebugLogEventsData(const Parameters& eventData) { engine::Log::Info(DebugLogText(eventData)); }

void EventsManager::Send(const std::string& name, Parameters parameters) {
    engine::Analytics::ReportEvent(name, std::move(parameters));
    engine::Analytics::Flush();
}

void EventsManager::SendLevelStart(int32_t level_number, Text level_name, int32_t level_count, int32_t level_loop,
                                   bool level_random, Text level_diff) {
    Parameters p = {{"level_number", level_number}, {"level_name", TextValue(level_name)},
                    {"level_count", level_count},   {"level_diff", TextValue(level_diff)},
                    {"level_loop", level_loop},     {"level_random", level_random}};
    // Logging has to come before Send(), which takes the list by move and leaves nothing
    // dependable in p.
    DebugLogEventsData(p);
    Send("level_start", std::move(p));
}

void EventsManager::SendLevelFinish(int32_t level_number, Text level_name, int32_t level_count, int32_t level_loop,
                                    Text level_result, int32_t time, int32_t progress, bool level_random,
                                    Text level_diff) {
    // Begins with the same six keys in the same order as the start event, then adds the outcome.
    Parameters p = {{"level_number", level_number},
                    {"level_name", TextValue(level_name)},
                    {"level_count", level_count},
                    {"level_diff", TextValue(level_diff)},
                    {"level_loop", level_loop},
                    {"level_random", level_random},
                    {"result", TextValue(level_result)},
                    {"time", time},
                    {"progress", progress}};
    DebugLogEventsData(p);
    Send("level_finish", std::move(p));
}

void EventsManager::SendAdsAvaliable(Text ad_type, Text placement, Text available, bool connection) {
    Send("video_ads_available", AdParameters(ad_type, placement, available, connection));
}

// The connection comes before the result here but after it in AdParameters(), so mind the order
// when changing either.
void EventsManager::SendAdsStart(Text ad_type, Text placement, bool connection, Text result) {
    Send("video_ads_started", AdParameters(ad_type, placement, result, connection));
}

void EventsManager::SendAdsWatch(Text ad_type, Text placement, bool connection, Text result) {
    Send("video_ads_watch", AdParameters(ad_type, placement, result, connection));
}

} // namespace Tarn::Analytics

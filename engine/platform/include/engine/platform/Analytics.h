#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// A parameter value of an analytics event: a 32-bit integer, a boolean, a string, or a missing
// string (std::monostate), written as null.
using AnalyticsValue = std::variant<std::monostate, int32_t, bool, std::string>;

struct AnalyticsParameter {
    std::string key;
    AnalyticsValue value;
};

// One reported event with its parameters in the order they were given.
struct AnalyticsEvent {
    std::string name;
    std::vector<AnalyticsParameter> parameters;
};

// The local analytics service of the current engine. Reported events wait in a buffer; a flush
// appends each of them, in report order, as one line to "analytics.jsonl" in the run's data
// directory:
//   {"event": "level_start", "params": {"level_number": 0, "level_name": "Level_0", ...}}
// with the keys in order, integers as numbers, booleans as true/false and a missing string as
// null. Without a data directory (most tests) the lines are only kept in memory. A line left
// unfinished in the file (a full disk, a killed process) is ended before the next append; a failed
// append is reported once per reason and its events are dropped.
class Analytics {
public:
    static void ReportEvent(const std::string& name, std::vector<AnalyticsParameter> parameters);
    // Sends the buffer now; an unwritable file is reported once and the events are dropped.
    static void Flush();
    // Events reported but not flushed yet.
    static const std::vector<AnalyticsEvent>& Buffered();
    // The lines this engine's service has flushed, in order: the newest MaxKeptLines of them.
    static const std::vector<std::string>& FlushedLines();
    static constexpr size_t MaxKeptLines = 1024;
    // The line a flush writes for an event.
    static std::string ToJsonLine(const AnalyticsEvent& event);
};

} // namespace engine

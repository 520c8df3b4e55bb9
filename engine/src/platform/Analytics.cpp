/*
 * Collects analytics events in memory and, on Flush, turns each into a line of JSON, appends the
 * lines to analytics.jsonl in the data directory and keeps a copy of them. Buffer and copies live
 * in a system of the current engine, so the static methods share them without an object. No event
 * reaches the file before Flush is called.
 */
#include "engine/platform/Analytics.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// The service's state, one per engine; it takes no part in the frame.
class AnalyticsService final : public EngineSystem {
public:
    bool RunsIn(FramePhase) const override { return false; }
    void Run(FramePhase, float) override {}
    std::vector<AnalyticsEvent> buffer;
    std::vector<std::string> flushed;
    bool reportedWriteError = false;
};

// The first use adds the system to the engine, so callers have nothing to set up; later calls find
// the same one.
AnalyticsService& Service() {
    Engine& e = Engine::Current();
    if (auto* s = e.GetSystem<AnalyticsService>()) return *s;
    return e.AddSystem<AnalyticsService>();
}

std::string ValueText(const AnalyticsValue& v) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(int32_t i) const { return std::to_string(i); }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        // dump() adds the quotes and the escapes, so a"b becomes "a\"b".
        std::string operator()(const std::string& s) const { return nlohmann::json(s).dump(); }
    };
    return std::visit(Visitor{}, v);
}

} // namespace

std::string Analytics::ToJsonLine(const AnalyticsEvent& event) {
    // Built by hand, which keeps the parameters in the order given: a "start" event with level = 3
    // gives {"event": "start", "params": {"level": 3}}.
    std::string line = "{\"event\": " + nlohmann::json(event.name).dump() + ", \"params\": {";
    for (size_t i = 0; i < event.parameters.size(); ++i) {
        if (i) line += ", ";
        line += nlohmann::json(event.parameters[i].key).dump() + ": " + ValueText(event.parameters[i].value);
    }
    line += "}}";
    return line;
}

void Analytics::ReportEvent(const std::string& name, std::vector<AnalyticsParameter> parameters) {
    Service().buffer.push_back({name, std::move(parameters)});
}

void Analytics::Flush() {
    AnalyticsService& s = Service();
    if (s.buffer.empty()) return;
    std::vector<std::string> lines;
    for (auto& e : s.buffer) lines.push_back(ToJsonLine(e));
    // Emptied before the write: events of a failed append are not tried again, though their lines
    // still reach flushed.
    s.buffer.clear();
    const std::string& dir = Engine::Current().Settings().dataDirectory;
    if (!dir.empty()) {
        const std::string path = dir + "/analytics.jsonl";
        std::ofstream out(path, std::ios::app);
        for (auto& l : lines) out << l << '\n';
        // Pushes out the buffered text so that a failed write shows in the stream state tested
        // next; a failed open shows there too.
        out.flush();
        if (!out && !s.reportedWriteError) {
            s.reportedWriteError = true;
            Log::Error("analytics: cannot append to '" + path + "'; events are dropped");
        }
    }
    s.flushed.insert(s.flushed.end(), lines.begin(), lines.end());
}

const std::vector<AnalyticsEvent>& Analytics::Buffered() { return Service().buffer; }
const std::vector<std::string>& Analytics::FlushedLines() { return Service().flushed; }

} // namespace engine

/*
 * Sends log entries to one process-wide sink, the console by default, and lets a LogCapture take
 * over that sink for its lifetime. Info, Warning and Error all pass through Write, which hands the
 * entry to whatever sink is set at that moment.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {
// A function-local static is built on first use, so logging already works while other globals are
// being constructed.
Log::Sink& CurrentSink() {
    static Log::Sink sink = &Log::WriteToConsole;
    return sink;
}
} // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    auto& sink = CurrentSink();
    // An empty sink drops the message, so SetSink with an empty function silences the log.
    if (sink) sink(LogEntry{level, std::string(text)});
}

// Returns the old sink so that the caller can put it back later, as LogCapture does.
Log::Sink Log::SetSink(Sink sink) {
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

void Log::WriteToConsole(const LogEntry& entry) {
    FILE* out = entry.level == LogLevel::Info ? stdout : stderr;
    std::fwrite(entry.text.data(), 1, entry.text.size(), out);
    std::fputc('\n', out);
    // Every line leaves at once, also into a file or a pipe: a reader follows the run live and
    // a killed process loses no line it wrote.
    std::fflush(out);
}

LogCapture::LogCapture(bool alsoForward) : forward_(alsoForward) {
    // The sink holds this, so the capture must stay at its address while installed. Nested
    // captures must end in reverse order, since each destructor restores the sink it found at
    // construction.
    previous_ = Log::SetSink([this](const LogEntry& e) {
        entries_.push_back(e);
        if (forward_ && previous_) previous_(e);
    });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

std::vector<std::string> LogCapture::Lines() const {
    std::vector<std::string> out;
    for (auto& e : entries_) out.push_back(e.text);
    return out;
}

std::vector<std::string> LogCapture::Lines(LogLevel level) const {
    std::vector<std::string> out;
    for (auto& e : entries_)
        if (e.level == level) out.push_back(e.text);
    return out;
}

bool LogCapture::Contains(std::string_view text) const {
    for (auto& e : entries_)
        if (e.text.find(text) != std::string::npos) return true;
    return false;
}

size_t LogCapture::Count(LogLevel level) const {
    size_t n = 0;
    for (auto& e : entries_) n += e.level == level;
    return n;
}

} // namespace engine

#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

// The engine's log. Info lines go to stdout as their plain text, warnings and errors to stderr.
// The sink is one of the engine's documented process-wide singletons: tests replace it with a
// LogCapture, the program may add a tee (for example to record a golden log).
class Log {
public:
    using Sink = std::function<void(const LogEntry&)>;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Replaces the sink; returns the previous one so it can be restored.
    static Sink SetSink(Sink sink);
    // The sink that prints to stdout and stderr.
    static void WriteToConsole(const LogEntry& entry);
};

// Collects every log line while it lives (and optionally still prints them), then restores the
// previous sink. Nest-safe: the innermost capture sees the lines.
class LogCapture {
public:
    explicit LogCapture(bool alsoForward = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return entries_; }
    std::vector<std::string> Lines() const;
    std::vector<std::string> Lines(LogLevel level) const;
    // True when some line contains the text.
    bool Contains(std::string_view text) const;
    size_t Count(LogLevel level) const;
    void Clear() { entries_.clear(); }

private:
    std::vector<LogEntry> entries_;
    Log::Sink previous_;
    bool forward_;
};

} // namespace engine

#include "engine/platform/Analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/core/Check.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "platform/AnalyticsService.h"

namespace engine {
namespace {

AnalyticsService& Service() { return Engine::Current().System<AnalyticsService>(); }

std::string ValueText(const AnalyticsValue& v) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(int32_t i) const { return std::to_string(i); }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(const std::string& s) const { return nlohmann::json(s).dump(); }
    };
    return std::visit(Visitor{}, v);
}

} // namespace

std::string Analytics::ToJsonLine(const AnalyticsEvent& event) {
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

namespace {

// Closes the descriptor on every path out.
struct FileDescriptor {
    int fd = -1;
    ~FileDescriptor() {
        if (fd >= 0) close(fd);
    }
};

// True when the file is empty or its last byte ends a line.
bool EndsWithNewline(int fd) {
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) return true;
    char last = '\n';
    return pread(fd, &last, 1, st.st_size - 1) != 1 || last == '\n';
}

// Appends the text in as few writes as the system takes; the error names the reason.
std::string AppendAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno == ENOSPC ? "the disk is full" : std::strerror(errno);
        if (n == 0) return "nothing could be written";
        done += static_cast<size_t>(n);
    }
    return {};
}

// Appends the lines to the file. A line left unfinished by an earlier failed append or a killed
// process is ended first, so every event stays on a line of its own and the file never keeps a
// torn line followed by more events on it. Returns the reason of a failure, empty on success.
std::string AppendLines(const std::string& path, const std::vector<std::string>& lines) {
    FileDescriptor file{open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644)};
    if (file.fd < 0) return std::strerror(errno);
    std::string text = EndsWithNewline(file.fd) ? "" : "\n";
    for (auto& l : lines) text += l + '\n';
    return AppendAll(file.fd, text);
}

// Keeps the newest lines only: the record is for tests and tools, and a long run must not grow it.
void KeepFlushed(std::vector<std::string>& flushed, std::vector<std::string>& lines) {
    for (auto& l : lines) flushed.push_back(std::move(l));
    if (flushed.size() > Analytics::MaxKeptLines)
        flushed.erase(flushed.begin(), flushed.end() - static_cast<std::ptrdiff_t>(Analytics::MaxKeptLines));
}

} // namespace

void Analytics::Flush() {
    AnalyticsService& s = Service();
    if (s.buffer.empty()) return;
    std::vector<std::string> lines;
    for (auto& e : s.buffer) lines.push_back(ToJsonLine(e));
    s.buffer.clear();
    const std::string& dir = Engine::Current().Settings().dataDirectory;
    if (!dir.empty()) {
        const std::string path = dir + "/analytics.jsonl";
        const std::string error = AppendLines(path, lines);
        if (!error.empty() && error != s.lastWriteError)
            ContentError("analytics", "cannot append to '" + path + "' (" + error + "); these events are dropped");
        s.lastWriteError = error;
    }
    KeepFlushed(s.flushed, lines);
}

const std::vector<AnalyticsEvent>& Analytics::Buffered() { return Service().buffer; }
const std::vector<std::string>& Analytics::FlushedLines() { return Service().flushed; }

} // namespace engine

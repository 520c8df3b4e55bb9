/*
 * Turns failed checks and content problems into log lines that name their subject: a component
 * with its owner's path, an object's path, or plain text. The free functions log on each call;
 * ReportOnce puts a list of keys in front of them, so a problem that recurs every frame is logged
 * once until its key is forgotten.
 */
#include "engine/core/Check.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine {

std::string Subject::Text() const {
    if (component_)
        return component_->TypeName() + (component_->owner_ ? " " + Quoted(*component_->owner_) : " (on no object)");
    if (object_) return "object " + Quoted(*object_);
    return std::string(text_);
}

std::string Quoted(const SceneObject& object) { return "'" + object.Path() + "'"; }

namespace check {

bool Failed(const Subject& subject, std::string_view message, const char* condition, const char* file, int line) {
    Log::Error(subject.Text() + ": " + std::string(message) + " [" + condition + " failed at " + file + ":" +
               std::to_string(line) + "]");
    // The result is always false, so a caller can return or test it directly.
    return false;
}

} // namespace check

void ContentError(const Subject& subject, std::string_view message) {
    Log::Error(subject.Text() + ": " + std::string(message));
}

void ContentWarning(const Subject& subject, std::string_view message) {
    Log::Warning(subject.Text() + ": " + std::string(message));
}

bool ReportOnce::Warning(const Subject& subject, std::string_view message, std::string_view key) {
    return Report(LogLevel::Warning, subject, message, key);
}

bool ReportOnce::Error(const Subject& subject, std::string_view message, std::string_view key) {
    return Report(LogLevel::Error, subject, message, key);
}

bool ReportOnce::First(std::string_view key) {
    if (Reported(key)) return false;
    keys_.emplace_back(key);
    return true;
}

void ReportOnce::Forget(std::string_view key) { std::erase(keys_, key); }

bool ReportOnce::Reported(std::string_view key) const {
    return std::find(keys_.begin(), keys_.end(), key) != keys_.end();
}

bool ReportOnce::Report(LogLevel level, const Subject& subject, std::string_view message, std::string_view key) {
    // Without a key the message itself is the key. A text with a changing number in it then counts
    // as new each time, so such messages need a fixed key.
    if (!First(key.empty() ? message : key)) return false;
    if (level == LogLevel::Error) ContentError(subject, message);
    else ContentWarning(subject, message);
    return true;
}

} // namespace engine

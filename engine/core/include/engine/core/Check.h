#pragma once
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

class Component;
class SceneObject;

// Whom a report is about, as its line names it: a component as "Type 'Path/Of/Object'", a scene
// object as "object 'Path/Of/Object'", anything else (a call, a system, a file) by the text given.
// It only passes a name into a report: the path is spelt out only when a line is written, and a
// Subject holds the text or object it was made from, so it lives as an argument, never in a member.
class Subject {
public:
    Subject(const Component& component) : component_(&component) {}
    Subject(const SceneObject& object) : object_(&object) {}
    Subject(std::string_view text) : text_(text) {}
    Subject(const char* text) : text_(text) {}
    Subject(const std::string& text) : text_(text) {}

    std::string Text() const;

private:
    const Component* component_ = nullptr;
    const SceneObject* object_ = nullptr;
    std::string_view text_;
};

// An object's path in quotes, for another object a line names: 'UI/Window_Menu/Canvas'.
std::string Quoted(const SceneObject& object);

namespace check {
// Logs one error "SUBJECT: MESSAGE [CONDITION failed at FILE:LINE]"; returns false. The checks
// below call it; code calls the checks.
bool Failed(const Subject& subject, std::string_view message, const char* condition, const char* file, int line);
} // namespace check

// A content error (designer data, a file, a missing asset, a damaged save) told where it is met
// once anyway (at creation, at a load, when a reason changes): one line "SUBJECT: MESSAGE" naming
// the file or object to fix, without a place in the source. Where the same problem can be met
// again and again, its holder keeps a ReportOnce instead.
void ContentError(const Subject& subject, std::string_view message);
void ContentWarning(const Subject& subject, std::string_view message);

// Content errors (designer data, a file, a missing asset) reported once by whoever holds this: a
// component holds one for its object, the asset catalogue one for the whole run. The line is the
// one the designer reads, "SUBJECT: MESSAGE", without a place in the source: the subject names the
// file or object to fix. A problem is known by its key (the message when none is given), so a
// holder that can report several problems tells each once; one key for several messages tells
// only the first of them.
class ReportOnce {
public:
    // Log the line unless this holder reported the key already; true when it logged.
    bool Warning(const Subject& subject, std::string_view message, std::string_view key = {});
    bool Error(const Subject& subject, std::string_view message, std::string_view key = {});
    // The same for a problem met again and again (every frame): the message is made only when it
    // is told, by a callable returning it, and the key is required.
    template <class Make>
    requires std::is_invocable_r_v<std::string, Make>
    bool Warning(const Subject& subject, Make&& message, std::string_view key) {
        return !Reported(key) && Warning(subject, std::string(message()), key);
    }
    template <class Make>
    requires std::is_invocable_r_v<std::string, Make>
    bool Error(const Subject& subject, Make&& message, std::string_view key) {
        return !Reported(key) && Error(subject, std::string(message()), key);
    }
    // True the first time for the key, and marks it told: for a line another part writes (a
    // loader's message).
    bool First(std::string_view key);
    bool Reported(std::string_view key) const;
    // Forgets a key, or every key: a problem that went away is told again when it comes back.
    void Forget(std::string_view key);
    void Forget() { keys_.clear(); }

private:
    bool Report(LogLevel level, const Subject& subject, std::string_view message, std::string_view key);
    std::vector<std::string> keys_;
};

} // namespace engine

// The checks for misuse by code the engine refuses and recovers from (docs/engine.md, "Errors"):
// each logs one error naming the subject, the problem and its fix, the condition that failed and
// its place in the source, and then returns (BW_CHECK from a void function, BW_CHECK_OR with the
// value given), or yields false for a caller that recovers in place (BW_VERIFY). The message is
// built only when the check fails. The fatal form is BW_ASSERT (core/Assert.h).
#define BW_CHECK(cond, subject, message)                                                                               \
    do {                                                                                                               \
        if (!(cond)) [[unlikely]] {                                                                                    \
            ::engine::check::Failed((subject), (message), #cond, __FILE__, __LINE__);                                  \
            return;                                                                                                    \
        }                                                                                                              \
    } while (false)

#define BW_CHECK_OR(cond, result, subject, message)                                                                    \
    do {                                                                                                               \
        if (!(cond)) [[unlikely]] {                                                                                    \
            ::engine::check::Failed((subject), (message), #cond, __FILE__, __LINE__);                                  \
            return result;                                                                                             \
        }                                                                                                              \
    } while (false)

#define BW_VERIFY(cond, subject, message)                                                                              \
    (static_cast<bool>(cond) || ::engine::check::Failed((subject), (message), #cond, __FILE__, __LINE__))

/*
 * Reports exceptions that leave user hooks and counts how deeply hook calls are nested on the
 * current engine. EnterHook and LeaveHook must be paired around a call; without a current engine
 * both do nothing.
 */
#include "engine/core/HookCall.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

void ReportHookException(const Object* target, std::string_view hook, std::string_view what) {
    std::string line = "exception in " + std::string(hook);
    if (target) line += " of " + target->DebugName();
    line += ": " + std::string(what);
    Log::Error(line);
}

// Must be called while an exception is being handled: the bare throw raises it again to find its
// type, and with none active it would terminate the program.
void ReportCurrentException(const Object* target, std::string_view hook) {
    try {
        throw;
    } catch (const std::exception& e) { ReportHookException(target, hook, e.what()); } catch (...) {
        ReportHookException(target, hook, "an exception that is not a std::exception");
    }
}

void EnterHook() {
    if (Engine* e = Engine::TryCurrent()) ++e->hookDepth_;
}

void LeaveHook() {
    if (Engine* e = Engine::TryCurrent(); e && e->hookDepth_ > 0) --e->hookDepth_;
}

} // namespace engine

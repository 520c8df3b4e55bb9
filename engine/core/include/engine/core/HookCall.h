#pragma once
#include <exception>
#include <string_view>
#include <utility>

namespace engine {

class Object;

// Runs one piece of game code the engine calls (a component hook, a routine's segment, a delayed
// call, an event handler, a trigger hook) so that an exception it throws never leaves the frame:
// the exception is logged as one error naming the object, the component, the hook and the
// exception's text, and the caller goes on with the rest of the frame.
//
// While a hook runs the engine counts as inside a hook (Engine::InHook): DestroyNow of
// something in the world is then deferred like Destroy, since the code on the stack may still
// use it.
void ReportHookException(const Object* target, std::string_view hook, std::string_view what);
// Reports the exception being handled (call inside a catch block).
void ReportCurrentException(const Object* target, std::string_view hook);
void EnterHook();
void LeaveHook();

template <class F> void CallHook(const Object* target, std::string_view hook, F&& call) {
    EnterHook();
    try {
        std::forward<F>(call)();
    } catch (...) { ReportCurrentException(target, hook); }
    LeaveHook();
}

} // namespace engine

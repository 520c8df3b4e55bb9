/*
 * Handles a component's enabled state, its routines and its calls by method name. Hooks and named
 * methods run through CallHook, while routines live in the engine's scheduler under the
 * component's Id(), so reaching them needs an owner. Delayed calls are routines too, with their
 * handles kept in invokes_ so that they can be cancelled together.
 */
#include "engine/core/Component.h"

#include <typeinfo>

#include "engine/core/Check.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/HookCall.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before Created() has run only the flag changes; Engine::ActivateHooks reads it later and
    // decides then whether Enabled() is due.
    if (IsDestroyed() || !owner_ || !created_) return;
    Engine& engine = *owner_->engine_;
    if (enabled && owner_->ActiveInHierarchy() && !live_) {
        // The state and the live lists change before the hook runs, so a hook that toggles the
        // component again starts from the new state.
        live_ = true;
        engine.OnComponentLive(*this, true);
        CallHook(this, "Enabled", [this] { Enabled(); });
        if (!started_ && !IsDestroyed()) engine.QueueStart(*this);
    } else if (!enabled && live_) {
        live_ = false;
        engine.OnComponentLive(*this, false);
        CallHook(this, "Disabled", [this] { Disabled(); });
    }
}

std::string Component::TypeName() const {
    const std::string* name = ComponentRegistry::Instance().NameOf(typeid(*this));
    return name ? *name : typeid(*this).name();
}

std::string Component::DebugName() const {
    return (owner_ ? owner_->Name() : std::string("?")) + " (" + TypeName() + ")";
}

RoutineHandle Component::StartRoutine(Routine routine) {
    BW_CHECK_OR(!IsDestroyed() && owner_ && owner_->ActiveInHierarchy(), {}, *this,
                "routine not started: the component is not active; start routines once it is (Enabled, Started)");
    // Filing the routine under Id() is what lets StopAllRoutines and the engine's destroy code
    // find it.
    return owner_->engine_->Routines().Start(std::move(routine), Id());
}

void Component::StopRoutine(RoutineHandle handle) {
    if (owner_) owner_->engine_->Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    if (owner_) owner_->engine_->Routines().StopAllOf(Id());
}

bool Component::IsRoutineRunning(RoutineHandle handle) const {
    return owner_ && owner_->engine_->Routines().IsRunning(handle);
}

namespace {
// The component lives while its delayed call can run: its routines end when it is destroyed.
Routine DelayedCall(std::function<void()> call, float delay, const Component* owner) {
    // The parameters are held by value in the coroutine frame, so the call outlives the Invoke
    // that made it.
    co_await wait::Seconds{delay};
    CallHook(owner, "a delayed call", call);
}
} // namespace

void Component::Invoke(std::function<void()> call, float delaySeconds) {
    // Drops the handles of calls that have already run, so that repeated Invokes do not grow the
    // list without end.
    std::erase_if(invokes_, [this](RoutineHandle h) { return !IsRoutineRunning(h); });
    if (RoutineHandle h = StartRoutine(DelayedCall(std::move(call), delaySeconds, this))) invokes_.push_back(h);
}

void Component::Invoke(std::string_view method, float delaySeconds) {
    BW_CHECK(HasMethod(method), *this,
             "Invoke: no method named '" + std::string(method) + "'; name a method its Methods() lists");
    // The view may be gone when the delay ends, so the lambda keeps its own string.
    std::string name(method);
    Invoke([this, name] { CallByName(name); }, delaySeconds);
}

void Component::CancelInvoke() {
    for (RoutineHandle h : invokes_) StopRoutine(h);
    invokes_.clear();
}

bool Component::HasMethod(std::string_view method) {
    MethodList list;
    Methods(list);
    return list.Find(method) != nullptr;
}

bool Component::CallByName(std::string_view method, const std::string& argument) {
    BW_CHECK_OR(CallIfRegistered(method, argument), false, *this,
                "CallByName: no method named '" + std::string(method) + "'; name a method its Methods() lists");
    return true;
}

bool Component::CallIfRegistered(std::string_view method, const std::string& argument) {
    MethodList list;
    Methods(list);
    auto* call = list.Find(method);
    if (!call) return false;
    // The function found belongs to the local list, so it has to run before this method returns.
    CallHook(this, "method '" + std::string(method) + "'", [&] { (*call)(argument); });
    return true;
}

void MethodList::Add(std::string_view name, std::function<void()> call) {
    // Wrapped to take an argument and drop it, so that both kinds of method share one entry type.
    entries_.push_back({std::string(name), [call = std::move(call)](const std::string&) { call(); }});
}

void MethodList::Add(std::string_view name, std::function<void(const std::string&)> call) {
    entries_.push_back({std::string(name), std::move(call)});
}

const std::function<void(const std::string&)>* MethodList::Find(std::string_view name) const {
    for (auto& e : entries_)
        if (e.name == name) return &e.call;
    return nullptr;
}

std::vector<std::string> MethodList::Names() const {
    std::vector<std::string> out;
    for (auto& e : entries_) out.push_back(e.name);
    return out;
}

} // namespace engine

#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/LiveList.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class SceneObject;
class Collider;
class FieldVisitor;
class ValidationContext;
class MethodList;

// A piece of behaviour attached to one scene object for its whole life.
//
// The engine calls the hooks below at fixed moments (see docs/engine.md for the frame order):
// Created() when the object is first active in the hierarchy, Enabled()/Disabled() when the
// component becomes active-and-enabled or stops being so, Started() once before the first
// PhysicsTick or Tick, the ticks, the trigger hooks, Destroyed() once (also for a component that
// was never enabled, when it had been created), ApplicationQuit() once when the program quits.
// Hooks are public so that engine modules and tests can reach them; game code does not call them.
// Overrides of the ticks stay public too: the engine reads from the type which ticks it overrides.
// A hook that throws is reported as one error naming it, and the frame goes on (docs/engine.md).
class Component : public Object {
public:
    Component();
    ~Component() override;

    SceneObject& Owner() const { return *owner_; }
    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, created and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const { return live_; }
    bool IsStarted() const { return started_; }

    // The registered type name ("GameManager"), or the C++ name when the type is not registered.
    std::string TypeName() const;
    std::string DebugName() const override;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInParent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;

    // Routines belong to this component: they end when it is destroyed or its object is
    // deactivated or destroyed (not when only the component is disabled).
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;

    // Delayed calls: of a method registered by name in Methods(), or of a callable. A delay of 0
    // calls at the next frame's routine step. They belong to the component like routines do.
    void Invoke(std::string_view method, float delaySeconds);
    void Invoke(std::function<void()> call, float delaySeconds);
    void CancelInvoke();
    // Calls a method registered in Methods() now, with its argument; false (and a warning) when
    // there is none. SceneObject::CallByName calls it on every component of an object.
    bool CallByName(std::string_view method, const std::string& argument = {});
    bool HasMethod(std::string_view method);

    // ---- hooks ----
    virtual void Created() {}
    virtual void Enabled() {}
    virtual void Disabled() {}
    virtual void Started() {}
    // Whether a component gets a tick is decided from its type when it is added: a type that does
    // not override a tick is never on that tick's list, so it costs nothing per frame. Calling the
    // base version from an override does nothing.
    virtual void Tick(float /*dt*/) {}
    virtual void PhysicsTick(float /*dt*/) {}
    virtual void LateTick(float /*dt*/) {}
    virtual void TriggerEntered(Collider& /*other*/) {}
    virtual void TriggerStayed(Collider& /*other*/) {}
    virtual void TriggerExited(Collider& /*other*/) {}
    virtual void Destroyed() {}
    virtual void ApplicationQuit() {}

    // Designer fields: list each field once; loading, copying and debug dumps use the list.
    virtual void Fields(FieldVisitor& /*fields*/) {}
    // Runs after the fields are loaded; reports designer data that breaks a stated contract.
    virtual void Validate(ValidationContext& /*context*/) {}
    // Methods callable by name: delayed calls, animation events, timeline signals, messages.
    virtual void Methods(MethodList& /*methods*/) {}

    static constexpr uint8_t kAllTicks = detail::TickBit(detail::LiveList::PhysicsTick) |
                                         detail::TickBit(detail::LiveList::Tick) |
                                         detail::TickBit(detail::LiveList::LateTick);

private:
    friend class SceneObject;
    friend class Engine;
    friend class ComponentRegistry;
    friend class Subject;
    // CallByName without the warning: false when the component has no such method.
    bool CallIfRegistered(std::string_view method, const std::string& argument);
    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool live_ = false; // Enabled() ran and Disabled() did not follow yet
    bool startQueued_ = false;
    bool destroyQueued_ = false;
    int32_t listIndex_[detail::kLiveListCount] = {-1, -1, -1, -1}; // slots in the engine's live and tick lists
    uint8_t ticks_ = kAllTicks; // from the type when added; every tick when the type is unknown
    std::vector<RoutineHandle> invokes_;
};

// The methods a component offers by name.
class MethodList {
public:
    void Add(std::string_view name, std::function<void()> call);
    // A method taking the string, number or integer argument of an animation event or signal.
    void Add(std::string_view name, std::function<void(const std::string&)> call);
    const std::function<void(const std::string&)>* Find(std::string_view name) const;
    std::vector<std::string> Names() const;

private:
    struct Entry {
        std::string name;
        std::function<void(const std::string&)> call;
    };
    std::vector<Entry> entries_;
};

} // namespace engine

#include "engine/core/SceneObject.h"

namespace engine {
template <class T> constexpr uint8_t detail::TicksOf() {
    uint8_t ticks = 0;
    using detail::LiveList, detail::TickBit;
    if constexpr (!std::is_same_v<decltype(&T::PhysicsTick), void (Component::*)(float)>)
        ticks |= TickBit(LiveList::PhysicsTick);
    if constexpr (!std::is_same_v<decltype(&T::Tick), void (Component::*)(float)>) ticks |= TickBit(LiveList::Tick);
    if constexpr (!std::is_same_v<decltype(&T::LateTick), void (Component::*)(float)>)
        ticks |= TickBit(LiveList::LateTick);
    return ticks;
}
template <class T> T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInParent() const { return owner_->GetComponentInParent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
} // namespace engine

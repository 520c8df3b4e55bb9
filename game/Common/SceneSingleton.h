#pragma once
#include "Common/GameServices.h"
#include "engine/core/Engine.h"

// Base of a component type with one reachable instance, T::Instance().
//
// A component of the type offers itself when it is created: it becomes the instance when the slot
// is empty (never set, or its holder destroyed); when another living component holds the slot,
// the newcomer destroys itself (the component only, not its object) and the instance stays. A
// derived type that does work of its own at creation registers first and does nothing more when
// it was rejected:
//   void Created() override { if (!RegisterInstance()) return; ... }
// Its Destroyed() does nothing when IsInstance() was never true, so a rejected newcomer undoes
// nothing of the live instance's work. The instance is never searched for.
template <class T> class SceneSingleton : public engine::Component {
public:
    static T* Instance() {
        engine::Component* c = engine::Engine::Current().System<GameServices>().SingletonSlot(typeid(T)).Get();
        return static_cast<T*>(c);
    }
    // True once this component became the instance (stays true after its destruction began).
    bool IsInstance() const { return registered_; }

    void Created() override { (void)RegisterInstance(); }

protected:
    // Offers this component as the instance; false when it was rejected (and destroyed).
    bool RegisterInstance() {
        if (registered_) return true;
        auto& slot = engine::Engine::Current().System<GameServices>().SingletonSlot(typeid(T));
        engine::Component* live = slot.Get();
        if (live && live != this) {
            engine::Engine::Current().Destroy(*this);
            return false;
        }
        slot = engine::Ref<engine::Component>(static_cast<engine::Component*>(this));
        registered_ = true;
        return true;
    }

private:
    bool registered_ = false;
};

#pragma once
#include <type_traits>

#include "engine/core/Assert.h"
#include "engine/core/Object.h"

namespace engine {

// A weak handle to a scene object, a component, or any interface a component implements.
// It reads empty once its target is destroyed. Game code keeps Refs, never raw pointers that
// outlive a call.
template <class T> class Ref {
public:
    using element_type = T;
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Assign(target); }
    Ref(T& target) { Assign(&target); }
    template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& other) { Assign(other.Get()); }

    T* Get() const {
        Object* o = ObjectTable::Resolve(id_);
        if (!o) return nullptr;
        if constexpr (std::is_base_of_v<Object, T>) return static_cast<T*>(o);
        else return dynamic_cast<T*>(o);
    }
    // Using an empty Ref is a programmer error: it is reported (naming T and whether the target
    // was destroyed) and throws ProgrammerError instead of dereferencing null.
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsSet() const { return static_cast<bool>(id_); } // set once, whether or not alive now
    ObjectId Id() const { return id_; }
    void Reset() { id_ = {}; }

    bool operator==(const Ref& other) const { return id_ == other.id_; }
    bool operator==(const T* other) const { return Get() == other; }

private:
    T* Checked() const {
        T* target = Get();
        if (!target) [[unlikely]]
            detail::EmptyRefAccess(typeid(T), IsSet(), __FILE__, __LINE__);
        return target;
    }
    void Assign(T* target) {
        if (!target) {
            id_ = {};
            return;
        }
        if constexpr (std::is_base_of_v<Object, T>) id_ = target->Id();
        else {
            auto* o = dynamic_cast<Object*>(target);
            id_ = o ? o->Id() : ObjectId{};
        }
    }
    ObjectId id_;
};

} // namespace engine

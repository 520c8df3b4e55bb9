#pragma once
#include <array>
#include <cstring>
#include <functional>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/HookCall.h"
#include "engine/core/Ref.h"

namespace engine {

// A multicast callback. Handlers are identified by (target, method), so a component can remove
// exactly what it added. A raise iterates a snapshot of the handler list taken when it began: a
// handler may remove itself or others, and handlers added meanwhile wait for the next raise.
// A handler whose target object was destroyed is skipped and dropped, never called; that holds
// for a method of a component, of an interface a component implements, and for a callable keyed
// by a component (Add(this, lambda)). A handler that throws is reported (one error) and the raise
// goes on with the next handler.
template <class... Args> class Event {
public:
    using Function = std::function<void(Args...)>;

    // A member function of an engine object (a component) or of an interface a component
    // implements: skipped once the object is destroyed.
    template <class T> void Add(T* target, void (T::*method)(Args...)) {
        Handler h = MakeHandler(target, method);
        h.fn = [target, method](Args... args) { (target->*method)(args...); };
        handlers_.push_back(std::move(h));
    }
    // Removes the most recently added equal handler; false when there was none.
    template <class T> bool Remove(T* target, void (T::*method)(Args...)) {
        return RemoveMatching(MakeHandler(target, method));
    }
    // A callable keyed by its owner's `this`: a component (or an interface of one) makes the
    // handler die with it. (A member function goes to the overload above; this one is not even
    // looked at for it, so a handler may take a type that is only declared where it is added.)
    template <class T, class F>
    requires std::is_class_v<T> &&
        (!std::is_member_function_pointer_v<std::decay_t<F>>)&&std::is_constructible_v<Function, F> void Add(T* key,
                                                                                                             F&& fn) {
        Add(static_cast<const void*>(key), Function(std::forward<F>(fn)), ObjectOf(key));
    }
    // A free callable, identified by the key given (any stable pointer, often the owner's `this`).
    // An owner that is an engine object makes the handler die with it.
    template <class F>
    requires(!std::is_member_function_pointer_v<std::decay_t<F>>) &&
        std::is_constructible_v<Function, F> void Add(const void* key, F&& fn, const Object* owner = nullptr) {
        Handler h;
        h.key = key;
        h.fn = Function(std::forward<F>(fn));
        if (owner) {
            h.owner = owner->Id();
            h.tracked = true;
        }
        handlers_.push_back(std::move(h));
    }
    bool Remove(const void* key) {
        Handler h;
        h.key = key;
        return RemoveMatching(h);
    }
    // A free callable that nobody will remove (the do-nothing handler of static events, tests).
    void Add(Function fn) { Add(nullptr, std::move(fn)); }

    void Raise(Args... args) {
        if (handlers_.empty()) return;
        ++raiseDepth_;
        // Snapshot of the handlers as they were when the raise began.
        const std::vector<Handler> snapshot = handlers_;
        for (auto& h : snapshot) {
            const Object* owner = h.tracked ? ObjectTable::Resolve(h.owner) : nullptr;
            if (h.tracked && !owner) continue;
            CallHook(owner, "an event handler", [&] { h.fn(args...); });
        }
        --raiseDepth_;
        if (raiseDepth_ == 0) DropDead();
    }
    void operator()(Args... args) { Raise(std::forward<Args>(args)...); }

    bool HasListeners() const {
        for (auto& h : handlers_)
            if (!h.tracked || ObjectTable::Resolve(h.owner)) return true;
        return false;
    }
    size_t Count() const { return handlers_.size(); }
    void Clear() { handlers_.clear(); }

private:
    struct Handler {
        const void* key = nullptr;
        const std::type_info* methodType = nullptr;
        std::array<unsigned char, 2 * sizeof(void*)> method{};
        ObjectId owner;
        bool tracked = false;
        Function fn;
        bool SameAs(const Handler& o) const { return key == o.key && methodType == o.methodType && method == o.method; }
    };

    template <class T, class M> static Handler MakeHandler(T* target, M method) {
        static_assert(sizeof(M) <= 2 * sizeof(void*), "member function pointer too large");
        Handler h;
        h.key = static_cast<const void*>(target);
        h.methodType = &typeid(M);
        std::memcpy(h.method.data(), &method, sizeof(M));
        if (const Object* owner = ObjectOf(target)) {
            h.owner = owner->Id();
            h.tracked = true;
        }
        return h;
    }

    // The engine object behind a target: itself, or the component implementing an interface.
    template <class T> static const Object* ObjectOf(T* target) {
        if constexpr (std::is_base_of_v<Object, T>) return target;
        else if constexpr (std::is_polymorphic_v<T>) return dynamic_cast<const Object*>(target);
        else return nullptr;
    }

    bool RemoveMatching(const Handler& probe) {
        for (size_t i = handlers_.size(); i-- > 0;) {
            if (handlers_[i].SameAs(probe)) {
                handlers_.erase(handlers_.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        }
        return false;
    }

    void DropDead() {
        std::erase_if(handlers_, [](const Handler& h) { return h.tracked && !ObjectTable::Resolve(h.owner); });
    }

    std::vector<Handler> handlers_;
    int raiseDepth_ = 0;
};

} // namespace engine

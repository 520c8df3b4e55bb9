#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/JavaObject.h"

namespace engine {

// The native side of an object behind the Java-style bridge. Stand-ins derive from it.
class NativeObject {
public:
    virtual ~NativeObject() = default;
};

// A class that the Java-style bridge offers under a full Java name: its constructors, instance
// methods and static fields, each with its parameter kinds and answer kind. Registered on a
// JavaBridge (JavaBridge::Register). A subclass may hold state shared by all its objects (what
// Java keeps in statics) and may be ticked once per frame.
//
// Overloads are told apart by their parameter kinds; adding a member twice with the same name
// and parameter kinds is a programmer error. Every object a class constructs must be of the
// NativeObject type its typed methods are bound to.
class NativeClass : public std::enable_shared_from_this<NativeClass> {
public:
    using Make = std::function<std::unique_ptr<NativeObject>(std::span<const JavaValue> arguments)>;
    using Invoke = std::function<JavaValue(NativeObject& self, std::span<const JavaValue> arguments)>;
    using Read = std::function<JavaValue()>;

    explicit NativeClass(std::string name);
    virtual ~NativeClass();
    NativeClass(const NativeClass&) = delete;
    NativeClass& operator=(const NativeClass&) = delete;

    const std::string& Name() const { return name_; }

    // Untyped registration: the arguments reach the callable already checked against the kinds.
    void AddConstructor(std::vector<JavaKind> parameters, Make make);
    void AddMethod(std::string name, std::vector<JavaKind> parameters, JavaKind answer, Invoke invoke);
    void AddStaticField(std::string name, JavaKind kind, Read read);

    // Typed registration. AddConstructor<int32_t, JavaObject>(make): make(int32_t, JavaObject)
    // returns the new std::unique_ptr<NativeObject>. AddMethod("Name", &T::Method): the
    // parameter and answer kinds come from the member function's C++ types (see JavaType).
    template <class... A, class F> void AddConstructor(F make);
    template <class T, class R, class... A> void AddMethod(std::string name, R (T::*method)(A...));
    template <class T, class R, class... A> void AddMethod(std::string name, R (T::*method)(A...) const);

    // Objects of this class that are still referenced by some handle or value.
    size_t LiveInstances() const { return liveInstances_; }
    // Called once per frame by the bridge with the unscaled frame time (stand-ins that play
    // something over time: a rumble pattern).
    virtual void Tick(float /*unscaledSeconds*/) {}
    // Called once when the bridge's engine shuts down, before its objects are destroyed: let go of
    // devices (a stand-in's game controller) while the platform is still up.
    virtual void Shutdown() {}

    // ---- used by the handles ----
    struct Method {
        std::string name;
        std::vector<JavaKind> parameters;
        JavaKind answer;
        Invoke invoke;
    };
    // The method whose name and parameter kinds match the arguments and whose answer kind is
    // `answer`; raises JavaException otherwise.
    const Method& Resolve(std::string_view method, std::span<const JavaValue> arguments, JavaKind answer) const;
    std::shared_ptr<detail::JavaInstance> Construct(std::span<const JavaValue> arguments);
    JavaValue ReadStatic(std::string_view field, JavaKind kind) const;

private:
    friend struct detail::JavaInstance;
    struct Constructor {
        std::vector<JavaKind> parameters;
        Make make;
    };
    struct StaticField {
        std::string name;
        JavaKind kind;
        Read read;
    };
    template <class... A, class F, size_t... I>
    static std::unique_ptr<NativeObject> MakeBound(F& make, [[maybe_unused]] std::span<const JavaValue> args,
                                                   std::index_sequence<I...>) {
        return make(detail::JavaTypeOf<A>::From(args[I])...);
    }
    template <class T, class R, class M, class... A, size_t... I>
    static JavaValue CallBound(T& self, M method, [[maybe_unused]] std::span<const JavaValue> args,
                               std::index_sequence<I...>) {
        if constexpr (std::is_void_v<R>) {
            (self.*method)(detail::JavaTypeOf<A>::From(args[I])...);
            return JavaValue();
        } else {
            return JavaValue((self.*method)(detail::JavaTypeOf<A>::From(args[I])...));
        }
    }

    std::string name_;
    std::vector<Constructor> constructors_;
    std::vector<Method> methods_;
    std::vector<StaticField> fields_;
    size_t liveInstances_ = 0;
};

template <class... A, class F> void NativeClass::AddConstructor(F make) {
    AddConstructor({detail::JavaTypeOf<A>::kind...}, [make = std::move(make)](std::span<const JavaValue> args) mutable {
        return MakeBound<A...>(make, args, std::index_sequence_for<A...>{});
    });
}

template <class T, class R, class... A> void NativeClass::AddMethod(std::string name, R (T::*method)(A...)) {
    AddMethod(std::move(name), {detail::JavaTypeOf<A>::kind...}, detail::JavaTypeOf<R>::kind,
              [method](NativeObject& self, std::span<const JavaValue> args) {
                  return CallBound<T, R, decltype(method), A...>(static_cast<T&>(self), method, args,
                                                                 std::index_sequence_for<A...>{});
              });
}

template <class T, class R, class... A> void NativeClass::AddMethod(std::string name, R (T::*method)(A...) const) {
    AddMethod(std::move(name), {detail::JavaTypeOf<A>::kind...}, detail::JavaTypeOf<R>::kind,
              [method](NativeObject& self, std::span<const JavaValue> args) {
                  return CallBound<T, R, decltype(method), A...>(static_cast<T&>(self), method, args,
                                                                 std::index_sequence_for<A...>{});
              });
}

} // namespace engine

#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/platform/JavaException.h"
#include "engine/platform/JavaValue.h"

namespace engine {

class NativeObject;

// A handle on an object behind the Java-style bridge (a global reference, in JNI's words).
//
// Made by constructing a class (JavaObject::New, JavaClass::New) or read from a field or an
// answer. Methods are called by their exact name; the overload is the one whose parameter kinds
// equal the argument kinds, in order, and whose answer kind is the one asked for. Anything else
// raises JavaException("no method NAME(KINDS) on CLASS").
//
// The handle owns its reference: the destructor releases it (Release() does it earlier). The
// object lives while some handle or value refers to it. A handle is moved, never copied
// (NewReference() makes a second one). Calling through a released or moved-from handle is a
// programmer error: it logs what happened and aborts. Calling through a null handle raises
// JavaException, as a call on null does on the device.
class JavaObject {
public:
    // A null handle.
    JavaObject() = default;
    ~JavaObject();
    JavaObject(JavaObject&& other) noexcept;
    JavaObject& operator=(JavaObject&& other) noexcept;
    JavaObject(const JavaObject&) = delete;
    JavaObject& operator=(const JavaObject&) = delete;

    // Constructs an object of the class (registered on the current engine's JavaBridge) with the
    // arguments, choosing the constructor by the argument kinds.
    template <class... A> static JavaObject New(std::string_view className, const A&... args) {
        return NewWith(className, {JavaValue(args)...});
    }
    static JavaObject NewWith(std::string_view className, std::vector<JavaValue> arguments);

    // Calls the method by name; R is the answer: void, bool, int32_t, int64_t, float,
    // std::string, std::optional<std::string>, JavaObject, std::optional<std::vector<int32_t>>,
    // std::optional<std::vector<int64_t>>, std::optional<std::vector<bool>> (an array answer
    // keeps null as std::nullopt, apart from an empty array).
    template <class R = void, class... A> R Call(std::string_view method, const A&... args);
    // The untyped form: the answer kind, the arguments as values.
    JavaValue CallWith(std::string_view method, JavaKind answer, std::vector<JavaValue> arguments);

    // Releases the reference now; the handle reads as released afterwards.
    void Release();
    bool IsNull() const { return !instance_; }
    bool IsReleased() const { return released_; }
    explicit operator bool() const { return instance_ != nullptr; }
    // The class of the object (kept after a release, for messages); empty for a null handle.
    const std::string& ClassName() const { return className_; }
    // A second handle on the same object.
    JavaObject NewReference() const;
    bool IsSameObject(const JavaObject& other) const;

    // The native object behind the handle, when it is a T (stand-ins and tests reach their own
    // state this way); null otherwise.
    template <class T> T* Native() const { return dynamic_cast<T*>(NativePointer()); }

private:
    friend class JavaValue;
    friend class JavaClass;
    friend class JavaBridge;
    explicit JavaObject(std::shared_ptr<detail::JavaInstance> instance);
    NativeObject* NativePointer() const;
    void ExpectUsable(std::string_view what) const;

    std::shared_ptr<detail::JavaInstance> instance_;
    std::string className_;
    bool released_ = false;
};

namespace detail {

[[noreturn]] void ThrowNullValue(JavaKind kind);

// The bridge's view of a C++ type: its kind, and its conversion from a value. Only the types
// below cross the bridge; any other type fails to compile.
template <class T> struct JavaType;
template <> struct JavaType<void> { static constexpr JavaKind kind = JavaKind::Void; };
template <> struct JavaType<bool> {
    static constexpr JavaKind kind = JavaKind::Bool;
    static bool From(const JavaValue& v) { return v.AsBool(); }
};
template <> struct JavaType<int32_t> {
    static constexpr JavaKind kind = JavaKind::Int;
    static int32_t From(const JavaValue& v) { return v.AsInt(); }
};
template <> struct JavaType<int64_t> {
    static constexpr JavaKind kind = JavaKind::Long;
    static int64_t From(const JavaValue& v) { return v.AsLong(); }
};
template <> struct JavaType<float> {
    static constexpr JavaKind kind = JavaKind::Float;
    static float From(const JavaValue& v) { return v.AsFloat(); }
};
template <> struct JavaType<std::optional<std::string>> {
    static constexpr JavaKind kind = JavaKind::String;
    static std::optional<std::string> From(const JavaValue& v) { return v.AsString(); }
};
template <> struct JavaType<std::string> {
    static constexpr JavaKind kind = JavaKind::String;
    static std::string From(const JavaValue& v) {
        auto s = v.AsString();
        if (!s) ThrowNullValue(kind);
        return std::move(*s);
    }
};
template <> struct JavaType<JavaObject> {
    static constexpr JavaKind kind = JavaKind::Object;
    static JavaObject From(const JavaValue& v) { return v.AsObject(); }
};

template <class E, JavaKind K> struct JavaArrayType {
    static constexpr JavaKind kind = K;
    static std::optional<std::vector<E>> Read(const JavaValue& v) {
        if constexpr (K == JavaKind::IntArray) return v.AsIntArray();
        else if constexpr (K == JavaKind::LongArray) return v.AsLongArray();
        else return v.AsBoolArray();
    }
};
template <class E, JavaKind K> struct JavaOptionalArrayType : JavaArrayType<E, K> {
    static std::optional<std::vector<E>> From(const JavaValue& v) { return JavaArrayType<E, K>::Read(v); }
};
template <class E, JavaKind K> struct JavaPlainArrayType : JavaArrayType<E, K> {
    static std::vector<E> From(const JavaValue& v) {
        auto a = JavaArrayType<E, K>::Read(v);
        if (!a) ThrowNullValue(K);
        return std::move(*a);
    }
};
template <>
struct JavaType<std::optional<std::vector<int32_t>>> : JavaOptionalArrayType<int32_t, JavaKind::IntArray> {};
template <>
struct JavaType<std::optional<std::vector<int64_t>>> : JavaOptionalArrayType<int64_t, JavaKind::LongArray> {};
template <> struct JavaType<std::optional<std::vector<bool>>> : JavaOptionalArrayType<bool, JavaKind::BoolArray> {};
// A plain vector refuses null (a NullPointerException in Java's terms).
template <> struct JavaType<std::vector<int32_t>> : JavaPlainArrayType<int32_t, JavaKind::IntArray> {};
template <> struct JavaType<std::vector<int64_t>> : JavaPlainArrayType<int64_t, JavaKind::LongArray> {};
template <> struct JavaType<std::vector<bool>> : JavaPlainArrayType<bool, JavaKind::BoolArray> {};

template <class T> using JavaTypeOf = JavaType<std::remove_cvref_t<T>>;

} // namespace detail

template <class R, class... A> R JavaObject::Call(std::string_view method, const A&... args) {
    JavaValue answer = CallWith(method, detail::JavaType<R>::kind, {JavaValue(args)...});
    if constexpr (!std::is_void_v<R>) return detail::JavaType<R>::From(answer);
}

} // namespace engine

/*
 * Carries one argument, result or field value across the bridge as a kind, a null flag and the
 * stored data. The constructors fix the kind, and the As methods check it before they touch the
 * data, so a value is read only as what it was made as. Null has a kind too, which lets overloads
 * be matched on it. Object values share the instance with the handles, so a value alone keeps its
 * object alive.
 */
#include "engine/platform/JavaValue.h"

#include <sstream>

#include "engine/platform/JavaObject.h"
#include "platform/JavaInstance.h"

namespace engine {
namespace {

// Bools are spelled out, since a stream would print them as 1 and 0. The values 1 and 2 give "{1,
// 2}", and an empty array gives "{}".
template <class T> std::string JoinArray(const std::vector<T>& values) {
    std::ostringstream out;
    out << '{';
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) out << ", ";
        if constexpr (std::is_same_v<T, bool>) out << (values[i] ? "true" : "false");
        else out << values[i];
    }
    out << '}';
    return out.str();
}

} // namespace

JavaValue::JavaValue(bool value) : kind_(JavaKind::Bool), value_(value) {}
JavaValue::JavaValue(int32_t value) : kind_(JavaKind::Int), value_(value) {}
JavaValue::JavaValue(int64_t value) : kind_(JavaKind::Long), value_(value) {}
JavaValue::JavaValue(float value) : kind_(JavaKind::Float), value_(value) {}
JavaValue::JavaValue(std::string value) : kind_(JavaKind::String), value_(std::move(value)) {}
// Without this overload a string literal would pick the bool constructor, because pointer to bool
// is a built-in conversion and ranks above one to std::string. A null pointer becomes a null
// String.
JavaValue::JavaValue(const char* value) : kind_(JavaKind::String), null_(value == nullptr) {
    if (value) value_ = std::string(value);
}
JavaValue::JavaValue(std::vector<int32_t> value) : kind_(JavaKind::IntArray), value_(std::move(value)) {}
JavaValue::JavaValue(std::vector<int64_t> value) : kind_(JavaKind::LongArray), value_(std::move(value)) {}
JavaValue::JavaValue(std::vector<bool> value) : kind_(JavaKind::BoolArray), value_(std::move(value)) {}

// An empty optional is a null array, while an optional holding an empty vector is a real array of
// length zero. The optional constructors below keep the same distinction.
JavaValue::JavaValue(std::optional<std::vector<int32_t>> value) : kind_(JavaKind::IntArray), null_(!value) {
    if (value) value_ = std::move(*value);
}
JavaValue::JavaValue(std::optional<std::vector<int64_t>> value) : kind_(JavaKind::LongArray), null_(!value) {
    if (value) value_ = std::move(*value);
}
JavaValue::JavaValue(std::optional<std::vector<bool>> value) : kind_(JavaKind::BoolArray), null_(!value) {
    if (value) value_ = std::move(*value);
}
JavaValue::JavaValue(std::optional<std::string> value) : kind_(JavaKind::String), null_(!value) {
    if (value) value_ = std::move(*value);
}

// The handle must not be released, but it may be null. The value takes its own share of the
// instance, so the caller may release the handle afterwards.
JavaValue::JavaValue(const JavaObject& object) : kind_(JavaKind::Object) {
    object.ExpectUsable("passed as an argument");
    null_ = !object.instance_;
    if (object.instance_) value_ = object.instance_;
}

// Refusing the primitive kinds here is what lets AsBool, AsInt, AsLong and AsFloat read without
// looking at null_.
JavaValue JavaValue::Null(JavaKind kind) {
    if (!JavaKindIsNullable(kind))
        detail::BridgeProgrammerError("JavaValue::Null: a " + std::string(JavaKindName(kind)) +
                                      " cannot be null; use a String, Object or array kind");
    return JavaValue(kind, true);
}

// Kinds must be equal and nothing is widened: reading an Int value with AsLong is a programmer
// error.
void JavaValue::Expect(JavaKind kind) const {
    if (kind_ != kind)
        detail::BridgeProgrammerError("JavaValue: read as " + std::string(JavaKindName(kind)) + " but it holds " +
                                      ToString() + "; read it as its own kind");
}

bool JavaValue::AsBool() const {
    Expect(JavaKind::Bool);
    return std::get<bool>(value_);
}
int32_t JavaValue::AsInt() const {
    Expect(JavaKind::Int);
    return std::get<int32_t>(value_);
}
int64_t JavaValue::AsLong() const {
    Expect(JavaKind::Long);
    return std::get<int64_t>(value_);
}
float JavaValue::AsFloat() const {
    Expect(JavaKind::Float);
    return std::get<float>(value_);
}

// Null comes back as an empty optional, apart from an empty string. The array readers below do the
// same.
std::optional<std::string> JavaValue::AsString() const {
    Expect(JavaKind::String);
    if (null_) return std::nullopt;
    return std::get<std::string>(value_);
}
std::optional<std::vector<int32_t>> JavaValue::AsIntArray() const {
    Expect(JavaKind::IntArray);
    if (null_) return std::nullopt;
    return std::get<std::vector<int32_t>>(value_);
}
std::optional<std::vector<int64_t>> JavaValue::AsLongArray() const {
    Expect(JavaKind::LongArray);
    if (null_) return std::nullopt;
    return std::get<std::vector<int64_t>>(value_);
}
std::optional<std::vector<bool>> JavaValue::AsBoolArray() const {
    Expect(JavaKind::BoolArray);
    if (null_) return std::nullopt;
    return std::get<std::vector<bool>>(value_);
}

// Each call makes a new handle on the shared instance. A null value gives a null handle, not a
// released one.
JavaObject JavaValue::AsObject() const {
    Expect(JavaKind::Object);
    if (null_) return JavaObject();
    return JavaObject(std::get<Instance>(value_));
}

// Compares identity, not content: two String values are never the same object, even with equal
// text. Two null objects are the same.
bool JavaValue::IsSameObject(const JavaValue& other) const {
    if (kind_ != JavaKind::Object || other.kind_ != JavaKind::Object) return false;
    if (null_ || other.null_) return null_ && other.null_;
    return std::get<Instance>(value_) == std::get<Instance>(other.value_);
}

// Used in messages, so it shows the kind before the value, as in "int 7", "String null" or "int[]
// {1, 2}".
std::string JavaValue::ToString() const {
    std::string out(JavaKindName(kind_));
    if (kind_ == JavaKind::Void) return out;
    out += ' ';
    if (null_) return out + "null";
    switch (kind_) {
    case JavaKind::Bool: return out + (std::get<bool>(value_) ? "true" : "false");
    case JavaKind::Int: return out + std::to_string(std::get<int32_t>(value_));
    case JavaKind::Long: return out + std::to_string(std::get<int64_t>(value_));
    case JavaKind::Float: {
        // A stream prints 1.5 as "1.5", where std::to_string would give "1.500000".
        std::ostringstream s;
        s << std::get<float>(value_);
        return out + s.str();
    }
    case JavaKind::String: return out + '"' + std::get<std::string>(value_) + '"';
    // The null check above has already returned, so there is an instance to ask for its class.
    case JavaKind::Object: return out + std::get<Instance>(value_)->nativeClass->Name();
    case JavaKind::IntArray: return out + JoinArray(std::get<std::vector<int32_t>>(value_));
    case JavaKind::LongArray: return out + JoinArray(std::get<std::vector<int64_t>>(value_));
    case JavaKind::BoolArray: return out + JoinArray(std::get<std::vector<bool>>(value_));
    default: return out;
    }
}

} // namespace engine

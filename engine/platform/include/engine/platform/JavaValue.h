#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/platform/JavaKind.h"

namespace engine {

class JavaObject;
namespace detail {
struct JavaInstance;
} // namespace detail

// One argument or answer of a bridge call: a kind and a value. Strings, objects and arrays may be
// null, and a null array is not an empty one. Values are copied across the bridge (as Java's
// arrays are by JNI); an object value holds a reference to its object.
class JavaValue {
public:
    // The answer of a void method.
    JavaValue() = default;
    JavaValue(bool value);
    JavaValue(int32_t value);
    JavaValue(int64_t value);
    JavaValue(float value);
    JavaValue(std::string value);
    JavaValue(const char* value);
    JavaValue(std::vector<int32_t> value);
    JavaValue(std::vector<int64_t> value);
    JavaValue(std::vector<bool> value);
    // Optional arrays and strings: std::nullopt is null.
    JavaValue(std::optional<std::vector<int32_t>> value);
    JavaValue(std::optional<std::vector<int64_t>> value);
    JavaValue(std::optional<std::vector<bool>> value);
    JavaValue(std::optional<std::string> value);
    // A reference to the handle's object (null for a null handle). Passing a released handle is a
    // programmer error.
    JavaValue(const JavaObject& object);
    // The null of a kind that may be null (String, Object, arrays).
    static JavaValue Null(JavaKind kind);

    JavaKind Kind() const { return kind_; }
    bool IsNull() const { return null_; }

    // Readers; reading another kind than the value's is a programmer error.
    bool AsBool() const;
    int32_t AsInt() const;
    int64_t AsLong() const;
    float AsFloat() const;
    std::optional<std::string> AsString() const;
    std::optional<std::vector<int32_t>> AsIntArray() const;
    std::optional<std::vector<int64_t>> AsLongArray() const;
    std::optional<std::vector<bool>> AsBoolArray() const;
    // A new handle on the object (a null handle for null).
    JavaObject AsObject() const;
    // True when both are objects and refer to the same object (two nulls are the same).
    bool IsSameObject(const JavaValue& other) const;

    // Kind and value, for call records and messages: "int -1", "long[] {0, 50}", "int[] null",
    // "boolean true", "String \"x\"", "Object com.tarn.engine.Activity".
    std::string ToString() const;

private:
    friend class JavaObject;
    using Instance = std::shared_ptr<detail::JavaInstance>;
    JavaValue(JavaKind kind, bool null) : kind_(kind), null_(null) {}
    void Expect(JavaKind kind) const;

    JavaKind kind_ = JavaKind::Void;
    bool null_ = false;
    std::variant<std::monostate, bool, int32_t, int64_t, float, std::string, Instance, std::vector<int32_t>,
                 std::vector<int64_t>, std::vector<bool>>
        value_;
};

} // namespace engine

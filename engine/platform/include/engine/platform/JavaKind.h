#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// The kinds of value that cross the Java-style bridge: the argument and answer types of a
// method's signature. Arrays, strings and objects may be null; the others never are.
enum class JavaKind : uint8_t {
    Void,      // answers only
    Bool,      // boolean
    Int,       // int (32-bit)
    Long,      // long (64-bit)
    Float,     // float
    String,    // java.lang.String
    Object,    // any object (a handle of the bridge)
    IntArray,  // int[]
    LongArray, // long[]
    BoolArray, // boolean[]
};

// The Java spelling of the kind: "boolean", "int", "long", "float", "String", "Object", "int[]",
// "long[]", "boolean[]", "void".
std::string_view JavaKindName(JavaKind kind);
// True for the kinds that may hold null (strings, objects, arrays).
bool JavaKindIsNullable(JavaKind kind);
// A parameter list in Java spelling: "long[], int" (empty for no parameters).
std::string JavaParameterList(std::span<const JavaKind> kinds);

} // namespace engine

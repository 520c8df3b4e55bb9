/*
 * Turns value kinds into the Java type names used in messages, and tells which kinds can be null.
 */
#include "engine/platform/JavaKind.h"

namespace engine {

std::string_view JavaKindName(JavaKind kind) {
    switch (kind) {
    case JavaKind::Void: return "void";
    case JavaKind::Bool: return "boolean";
    case JavaKind::Int: return "int";
    case JavaKind::Long: return "long";
    case JavaKind::Float: return "float";
    case JavaKind::String: return "String";
    case JavaKind::Object: return "Object";
    case JavaKind::IntArray: return "int[]";
    case JavaKind::LongArray: return "long[]";
    case JavaKind::BoolArray: return "boolean[]";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

// The primitive kinds and Void fall to the default and cannot be null.
bool JavaKindIsNullable(JavaKind kind) {
    switch (kind) {
    case JavaKind::String:
    case JavaKind::Object:
    case JavaKind::IntArray:
    case JavaKind::LongArray:
    case JavaKind::BoolArray: return true;
    default: return false;
    }
}

// The kinds Int and String give "int, String"; an empty list gives an empty string.
std::string JavaParameterList(std::span<const JavaKind> kinds) {
    std::string out;
    for (size_t i = 0; i < kinds.size(); ++i) {
        if (i) out += ", ";
        out += JavaKindName(kinds[i]);
    }
    return out;
}

} // namespace engine

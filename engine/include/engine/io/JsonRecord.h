#pragma once
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/io/FieldVisitor.h"

namespace engine {

// Plain records (types with a Fields(FieldVisitor&) list) to one-line JSON and back.
// Writing puts the members in declared order. Reading ignores unknown members and keeps the
// current value of missing ones; a member of the wrong type, or text that is not a JSON object,
// is an error naming the member and nothing in the record changes.
namespace JsonRecord {
std::string Write(StructField& record);
Status Read(std::string_view json, StructField& record);

template <class T> std::string ToJson(T& record) {
    detail::StructFieldOf<T> f(record);
    return Write(f);
}
template <class T> Status FromJson(std::string_view json, T& record) {
    T copy = record;
    detail::StructFieldOf<T> f(copy);
    Status s = Read(json, f);
    if (s) record = std::move(copy);
    return s;
}
} // namespace JsonRecord

} // namespace engine

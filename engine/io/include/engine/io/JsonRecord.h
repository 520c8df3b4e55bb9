#pragma once
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/io/FieldVisitor.h"

namespace engine {

// Plain records (types with a Fields(FieldVisitor&) list) to one-line JSON and back.
// Writing puts the members in declared order. Reading ignores unknown members and keeps the
// current value of missing ones; a member of the wrong type, or text that is not a JSON object,
// is an error naming the member and nothing in the record changes. Text the JSON library cannot
// take in (a syntax error, a number beyond the range of a double) is an error, never an exception.
namespace JsonRecord {
std::string Write(StructField& record);
Status Read(std::string_view json, StructField& record);

// The outcome of reading member by member: whether the text was a JSON object at all, and the
// error of the first member that did not read (empty when all did).
struct PartialRead {
    bool isObject = false;
    std::string error;
};
// Like Read, but a member that does not read keeps its current value and the others are read.
PartialRead ReadEach(std::string_view json, StructField& record);

// The JSON object `json` (empty text: an empty object) with the record's members written into it:
// members of the record replace those of the same name, every other member is kept as it was, in
// its place. Written over several lines, as a file a person may edit. Text that is not a JSON object
// is an error and gives nothing to write.
Result<std::string> Merge(std::string_view json, StructField& record);
template <class T> Result<std::string> MergeInto(std::string_view json, T& record) {
    detail::StructFieldOf<T> f(record);
    return Merge(json, f);
}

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
template <class T> PartialRead FromJsonEach(std::string_view json, T& record) {
    detail::StructFieldOf<T> f(record);
    return ReadEach(json, f);
}
} // namespace JsonRecord

} // namespace engine

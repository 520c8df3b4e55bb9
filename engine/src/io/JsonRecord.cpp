/*
 * Converts a record to and from JSON text through its own Fields method, so reading and writing
 * share one field list.
 */
#include "engine/io/JsonRecord.h"

#include "io/JsonFields.h"

namespace engine::JsonRecord {

std::string Write(StructField& record) {
    json_io::Json j = json_io::Json::object();
    json_io::FieldWriter writer(j);
    record.Fields(writer);
    return j.dump();
}

Status Read(std::string_view json, StructField& record) {
    auto doc = json_io::Parse(std::string(json), "record");
    if (!doc) return Error{doc.ErrorMessage()};
    // Extra fields in the text are ignored; parse and field errors come back as an Error.
    json_io::FieldReader reader("record", "", json_io::UnknownFields::Ignore);
    reader.ReadStruct(doc.Value(), [&](FieldVisitor& v) { record.Fields(v); });
    if (!reader.Ok()) return Error{reader.ErrorMessage()};
    return {};
}

} // namespace engine::JsonRecord

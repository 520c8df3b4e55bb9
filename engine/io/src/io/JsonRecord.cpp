/*
 * Turns a record, a struct that hands its fields to a visitor, into JSON text and back. Write and
 * Merge run a FieldWriter over a JSON object; Read and ReadEach parse the text first and then let
 * the record pull its fields from it. Read stops at the first bad member and returns its error,
 * while ReadEach carries on and reports the first error beside what it could read. JSON exceptions
 * met while parsing or reading come back as errors.
 */
#include "engine/io/JsonRecord.h"

#include "io/JsonFields.h"

namespace engine::JsonRecord {
namespace {

// Parses the text; any exception of the JSON library (a syntax error, a number out of the range
// of a double ...) means the text cannot be read.
Result<json_io::Json> ParseRecord(std::string_view json) {
    try {
        return json_io::Parse(std::string(json), "record");
    } catch (const nlohmann::json::exception& e) {
        return Error{std::string("record: not readable JSON: ") + e.what()};
    }
}

// Reads one member at a time from a fresh reader, so a member that does not read costs only
// itself: the others still land in the record.
class EachMemberReader final : public FieldVisitor {
public:
    explicit EachMemberReader(const json_io::Json& doc) : doc_(doc) {}
    const std::string& FirstError() const { return error_; }

    void Value(std::string_view n, bool& v) override { One(n, v); }
    void Value(std::string_view n, int32_t& v) override { One(n, v); }
    void Value(std::string_view n, int64_t& v) override { One(n, v); }
    void Value(std::string_view n, uint32_t& v) override { One(n, v); }
    void Value(std::string_view n, float& v) override { One(n, v); }
    void Value(std::string_view n, double& v) override { One(n, v); }
    void Value(std::string_view n, std::string& v) override { One(n, v); }
    void Value(std::string_view n, Vec2& v) override { One(n, v); }
    void Value(std::string_view n, Vec3& v) override { One(n, v); }
    void Value(std::string_view n, Vec4& v) override { One(n, v); }
    void Value(std::string_view n, Quat& v) override { One(n, v); }
    void Value(std::string_view n, Color& v) override { One(n, v); }
    // From here on the record's own field goes to the reader, without the copy that One makes for
    // plain values.
    void Enum(std::string_view n, int64_t& v) override {
        Each([&](FieldVisitor& f) { f.Enum(n, v); });
    }
    void Reference(std::string_view n, RefField& r) override {
        Each([&](FieldVisitor& f) { f.Reference(n, r); });
    }
    void AssetReference(std::string_view n, AssetField& r) override {
        Each([&](FieldVisitor& f) { f.AssetReference(n, r); });
    }
    void Struct(std::string_view n, StructField& s) override {
        Each([&](FieldVisitor& f) { f.Struct(n, s); });
    }
    void Array(std::string_view n, ArrayField& a) override {
        Each([&](FieldVisitor& f) { f.Array(n, a); });
    }

private:
    template <class T> void One(std::string_view name, T& v) {
        // Into a copy: a member that fails half-way leaves the record's value as it was.
        T copy = v;
        if (Each([&](FieldVisitor& f) { f.Value(name, copy); })) v = std::move(copy);
    }
    // A FieldReader stops at its first error, so every member gets a new one over the same
    // document. With {"a": "x", "b": 2} and two int fields, a keeps its value, b becomes 2, and
    // error_ tells about a.
    template <class F> bool Each(F&& visit) {
        // Ignore is needed here: a visit asks for one member, so the document's other members
        // would count as unknown.
        json_io::FieldReader reader("record", "", json_io::UnknownFields::Ignore);
        try {
            reader.ReadStruct(doc_, [&](FieldVisitor& f) { visit(f); });
        } catch (const nlohmann::json::exception& e) { reader.Fail("", e.what()); }
        if (!reader.Ok() && error_.empty()) error_ = reader.ErrorMessage();
        return reader.Ok();
    }

    // Not owned: the parsed document must outlive this visitor.
    const json_io::Json& doc_;
    std::string error_;
};

} // namespace

std::string Write(StructField& record) {
    json_io::Json j = json_io::Json::object();
    json_io::FieldWriter writer(j);
    record.Fields(writer);
    return j.dump();
}

// Fields are filled in place, so after an error the members read before the bad one may already
// have changed.
Status Read(std::string_view json, StructField& record) {
    auto doc = ParseRecord(json);
    if (!doc) return Error{doc.ErrorMessage()};
    json_io::FieldReader reader("record", "", json_io::UnknownFields::Ignore);
    try {
        reader.ReadStruct(doc.Value(), [&](FieldVisitor& v) { record.Fields(v); });
    } catch (const nlohmann::json::exception& e) { return Error{std::string("record: ") + e.what()}; }
    if (!reader.Ok()) return Error{reader.ErrorMessage()};
    return {};
}

// Writes over the parsed text instead of an empty object, so members the record does not declare
// are kept: {"a": 1, "z": 9} merged with a = 2 still holds z.
Result<std::string> Merge(std::string_view json, StructField& record) {
    json_io::Json doc = json_io::Json::object();
    // Blank text counts as an empty object; the parser would refuse it.
    if (json.find_first_not_of(" \t\r\n") != std::string_view::npos) {
        auto read = ParseRecord(json);
        if (!read) return Error{read.ErrorMessage()};
        if (!read.Value().is_object()) return Error{"record: /: expected an object"};
        doc = std::move(read.Value());
    }
    json_io::FieldWriter writer(doc);
    record.Fields(writer);
    return doc.dump(2) + "\n";
}

// The flag is false only when the text is no JSON object; true with an error means some member
// kept its old value.
PartialRead ReadEach(std::string_view json, StructField& record) {
    auto doc = ParseRecord(json);
    if (!doc) return {false, doc.ErrorMessage()};
    if (!doc.Value().is_object()) return {false, "record: /: expected an object"};
    EachMemberReader reader(doc.Value());
    record.Fields(reader);
    return {true, reader.FirstError()};
}

} // namespace engine::JsonRecord

/*
 * Turns JSON text into a tree and moves values between such trees and objects that list their
 * fields to a visitor. Parse checks size and shape first, then builds the tree; ReadFile feeds it
 * from disk. FieldReader keeps a stack of frames, one for each object or element being read, and
 * looks each field up in the top one; its first error is kept and makes all later lookups find
 * nothing, so callers check once at the end. FieldWriter goes the other way with a stack of nodes
 * to write into.
 */
#include "io/JsonFields.h"

#include "engine/io/ContentLimits.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace engine::json_io {

namespace {
// The shape of the text, checked before the parser builds (and later code walks) the tree: the
// nesting of arrays and objects (walked recursively) and the members of one object (the parser
// looks for a repeated key among those before, so its time grows with their square). Returns
// "line N: reason", or "" when the text is within the limits.
std::string StructureFault(const std::string& text) {
    // Depth 0 is outside every bracket and levels count from 1, so the arrays below have one place
    // more than the limit.
    int depth = 0;
    // Per open array or object: true for an object, and the commas seen at its own level.
    bool isObject[content_limits::kMaxJsonDepth + 1] = {};
    size_t commas[content_limits::kMaxJsonDepth + 1] = {};
    size_t line = 1;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') ++line;
        if (inString) {
            // Skips the character after a backslash, so an escaped quote does not end the string.
            // Brackets and commas inside strings are not counted.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            // Returns before the arrays are indexed, so depth never passes their last place.
            if (++depth > content_limits::kMaxJsonDepth)
                return "line " + std::to_string(line) + ": arrays and objects nest deeper than " +
                       std::to_string(content_limits::kMaxJsonDepth) + " levels";
            isObject[depth] = c == '{';
            // Levels are reused by neighbours: in [{...},{...}] both objects are at level 2, and
            // the second must count from zero.
            commas[depth] = 0;
        } else if (c == ']' || c == '}') {
            // A closing bracket too many leaves depth at 0; the parser reports it as a syntax
            // error later.
            if (depth > 0) --depth;
        } else if (c == ',' && depth > 0 && isObject[depth] && ++commas[depth] >= content_limits::kMaxObjectMembers) {
            return "line " + std::to_string(line) + ": an object has more than " +
                   std::to_string(content_limits::kMaxObjectMembers) + " members";
        }
    }
    return "";
}

// Builds the tree from the parser's events as nlohmann's own builder does (a repeated key keeps
// its first place and takes the last value), but gathers an object's members before making the
// object: the ordered object is a vector of pairs with a constant key, which copies every member
// (and all below it) each time it grows.
class TreeBuilder {
public:
    // Moves the tree out, so it is called once, after the parse has finished.
    Json TakeRoot() { return std::move(root_); }

    bool null() { return Put(Json(nullptr)); }
    bool boolean(bool v) { return Put(Json(v)); }
    bool number_integer(Json::number_integer_t v) { return Put(Json(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return Put(Json(v)); }
    // The second argument is the number as it was written, which the tree does not keep.
    bool number_float(Json::number_float_t v, const Json::string_t&) { return Put(Json(v)); }
    bool string(Json::string_t& v) { return Put(Json(std::move(v))); }
    bool binary(Json::binary_t& v) { return Put(Json::binary(std::move(v))); }
    bool start_object(std::size_t) {
        open_.push_back({true, {}, {}, {}});
        return true;
    }
    // The key waits in its own object's entry until the value is complete. A nested object has an
    // entry of its own, so the outer key is not overwritten meanwhile.
    bool key(Json::string_t& k) {
        open_.back().key = std::move(k);
        return true;
    }
    bool end_object() {
        // Taken off the stack before Put, so the finished object goes into its parent and not into
        // itself.
        Open done = std::move(open_.back());
        open_.pop_back();
        Json object(Json::value_t::object);
        auto& members = object.get_ref<Json::object_t&>();
        // Room for all members at once, so the vector does not grow and copy its members while it
        // is filled.
        members.reserve(done.members.size());
        for (auto& member : done.members) {
            auto& [k, v] = member;
            const std::string& key = member.first; // a lambda cannot capture a structured binding in clang 14
            // A linear search for each member, so the work grows with the square of their number;
            // StructureFault has limited that before. {"a":1,"b":2,"a":3} becomes a = 3, b = 2, in
            // that order.
            auto it = std::find_if(members.begin(), members.end(), [&](const auto& m) { return m.first == key; });
            if (it != members.end()) it->second = std::move(v);
            else members.emplace_back(std::move(k), std::move(v));
        }
        return Put(std::move(object));
    }
    bool start_array(std::size_t) {
        open_.push_back({false, {}, {}, {}});
        return true;
    }
    bool end_array() {
        Open done = std::move(open_.back());
        open_.pop_back();
        Json array(Json::value_t::array);
        array.get_ref<Json::array_t&>() = std::move(done.items);
        return Put(std::move(array));
    }
    // Throws instead of returning false, because Parse does not look at the result of sax_parse
    // and relies on its catch.
    template <class Exception> bool parse_error(std::size_t, const std::string&, const Exception& e) { throw e; }

private:
    // One array or object still being read. An object fills members and key, an array fills items.
    struct Open {
        bool object;
        std::vector<std::pair<std::string, Json>> members;
        std::vector<Json> items;
        std::string key;
    };
    // Every finished value comes through here: it becomes the root when nothing is open, else a
    // member or item of the innermost open one.
    bool Put(Json v) {
        if (open_.empty()) root_ = std::move(v);
        else if (open_.back().object) open_.back().members.emplace_back(std::move(open_.back().key), std::move(v));
        else open_.back().items.push_back(std::move(v));
        return true;
    }
    std::vector<Open> open_;
    Json root_;
};
} // namespace

Result<Json> Parse(const std::string& text, const std::string& sourceName) {
    // The shift by 20 turns bytes into MiB: 8388608 >> 20 is 8.
    if (text.size() > content_limits::kMaxJsonFileBytes)
        return Error{sourceName + ": the file is larger than " +
                     std::to_string(content_limits::kMaxJsonFileBytes >> 20) + " MiB"};
    // Must come before the parser, whose time and later recursion these limits hold down.
    if (std::string fault = StructureFault(text); !fault.empty()) return Error{sourceName + ": " + fault};
    try {
        TreeBuilder builder;
        Json::sax_parse(text, &builder);
        return builder.TakeRoot();
    } catch (const nlohmann::json::exception& e) {
        // Cut down for the reader: from "line" on when the message tells a position, else without
        // the bracketed identifier.
        std::string reason = e.what();
        // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." -> from "line".
        if (auto p = reason.find("at line"); p != std::string::npos) reason = reason.substr(p + 3);
        else if (auto q = reason.find("] "); q != std::string::npos) reason = reason.substr(q + 2);
        return Error{sourceName + ": not valid JSON: " + reason};
    }
}

Result<Json> ReadFile(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // Checked before reading, so a huge file is not taken into memory. If the size cannot be told,
    // the open below decides, and Parse checks the length of what was read.
    if (!ec && size > content_limits::kMaxJsonFileBytes)
        return Error{path + ": the file is larger than " + std::to_string(content_limits::kMaxJsonFileBytes >> 20) +
                     " MiB"};
    std::ifstream in(path, std::ios::binary);
    if (!in) return Error{path + ": cannot be read"};
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), path);
}

namespace {
// Words that complete "expected ..., got ..."; signed and unsigned integers are not told apart
// there.
const char* KindOf(const Json& j) {
    switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    case Json::value_t::number_float: return "a number";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    default: return "something else";
    }
}
} // namespace

// The JSON library's exceptions derive from std::exception, so their handler has to come first.
// Anything thrown that is not a std::exception passes through.
Status Guarded(const std::string& file, const std::function<Status()>& step) {
    try {
        return step();
    } catch (const nlohmann::json::exception& e) {
        std::string reason = e.what();
        if (auto q = reason.find("] "); q != std::string::npos) reason = reason.substr(q + 2);
        return Error{file + ": unreadable content: " + reason};
    } catch (const std::exception& e) { return Error{file + ": cannot be loaded: " + e.what()}; }
}

// False for NaN and infinity too. 1e39 is a fine double but above the largest float, about 3.4e38,
// so it does not fit.
bool FitsFloat(double d) {
    return std::isfinite(d) && std::abs(d) <= static_cast<double>(std::numeric_limits<float>::max());
}

FieldReader::FieldReader(std::string file, std::string basePath, UnknownFields unknown)
    : file_(std::move(file)), unknown_(unknown) {
    // The bottom frame has no node and just carries the starting path, which ReadStruct takes over
    // for the root object.
    stack_.push_back({nullptr, std::move(basePath), {}});
}

void FieldReader::Fail(const std::string& path, const std::string& reason) {
    // Later errors are dropped, as they often follow from the first. An empty path, meaning the
    // root, is shown as "/".
    if (error_.empty()) error_ = file_ + ": " + (path.empty() ? "/" : path) + ": " + reason;
}

void FieldReader::ReadStruct(const Json& node, const std::function<void(FieldVisitor&)>& fields) {
    // A copy, because the push_back below may move the frames and leave a reference dangling.
    const std::string path = stack_.back().path;
    if (!node.is_object()) {
        Fail(path, std::string("expected an object, got ") + KindOf(node));
        return;
    }
    stack_.push_back({&node, path, {}});
    fields(*this);
    // Has to follow fields, which fills the list of names seen in this frame.
    CheckUnknown(stack_.back());
    stack_.pop_back();
}

void FieldReader::CheckUnknown(const Frame& f) {
    // Skipped after an error: Member then returns before it notes names, so known fields would be
    // reported as unknown.
    if (unknown_ != UnknownFields::Error || !f.node || !f.node->is_object() || !error_.empty()) return;
    for (auto it = f.node->begin(); it != f.node->end(); ++it) {
        if (std::find(f.seen.begin(), f.seen.end(), it.key()) == f.seen.end()) {
            Fail(f.path + "/" + it.key(), "unknown field '" + it.key() + "'");
            return;
        }
    }
}

// Null means leave the field as it is: the member is absent, or an error came earlier. path is set
// when a node is returned.
const Json* FieldReader::Member(std::string_view name, std::string& path) {
    if (!error_.empty()) return nullptr;
    Frame& f = stack_.back();
    // An empty name means the frame's own node. That is how an array element that is a plain value
    // is read.
    if (name.empty()) {
        path = f.path;
        return f.node;
    }
    // Noted even if the member is missing or its value turns out wrong, since the name is known to
    // the type.
    f.seen.emplace_back(name);
    if (!f.node || !f.node->is_object()) return nullptr;
    auto it = f.node->find(std::string(name));
    if (it == f.node->end()) return nullptr;
    path = f.path + "/" + std::string(name);
    return &*it;
}

// The other Value overloads keep the same rules: an absent member leaves v at the value it had,
// and a wrong kind records an error without touching v.
void FieldReader::Value(std::string_view name, bool& v) {
    std::string path;
    const Json* j = Member(name, path);
    if (!j) return;
    if (!j->is_boolean()) return Fail(path, std::string("expected true or false, got ") + KindOf(*j));
    v = j->get<bool>();
}

namespace {
// Gives false, with out untouched, for a value outside Int's range or a number that is not an
// integer. For int32_t, 3000000000 is refused as above 2147483647; for uint32_t, -1 is refused as
// below 0.
template <class Int> bool ReadInt(const Json& j, Int& out) {
    // Unsigned first: is_number_integer() holds for unsigned numbers too, and 2^64 - 1 read as a
    // signed number would be -1.
    if (j.is_number_integer() && !j.is_number_unsigned()) {
        const int64_t x = j.get<int64_t>();
        // The upper bound is compared as unsigned, and just for positive x, so that a negative
        // value is not turned into a huge one.
        if (x < static_cast<int64_t>(std::numeric_limits<Int>::min()) ||
            (x > 0 && static_cast<uint64_t>(x) > static_cast<uint64_t>(std::numeric_limits<Int>::max())))
            return false;
        out = static_cast<Int>(x);
        return true;
    }
    if (j.is_number_unsigned()) {
        const uint64_t x = j.get<uint64_t>();
        if (x > static_cast<uint64_t>(std::numeric_limits<Int>::max())) return false;
        out = static_cast<Int>(x);
        return true;
    }
    // A number written as 3.0 is held as floating point and ends here, even though its value is
    // whole.
    return false;
}
} // namespace

void FieldReader::Value(std::string_view name, int32_t& v) {
    std::string path;
    const Json* j = Member(name, path);
    if (!j) return;
    if (!ReadInt(*j, v)) return Fail(path, std::string("expected a 32-bit integer, got ") + KindOf(*j));
}

void FieldReader::Value(std::string_view name, int64_t& v) {
    std::string path;
    const Json* j = Member(name, path);
    if (!j) return;
    if (!ReadInt(*j, v)) return Fail(path, std::string("expected an integer, got ") + KindOf(*j));
}

void FieldReader::Value(std::string_view name, uint32_t& v) {
    std::string path;
    const Json* j = Member(name, path);
    if (!j) return;
    if (!ReadInt(*j, v)) return Fail(path, std::string("expected an unsigned 32-bit integer, got ") + KindOf(*j));
}

// Takes any integer that fits 64 bits; whether it is one of the enum's values is not checked here.
void FieldReader::Enum(std::string_view name, int64_t& v) {
    std::string path;
    const Json* j = Member(name, path);
    if (!j) return;
    if (!ReadInt(*j, v)) return Fail(path, std::string("expected an integer (enum value), got ") + KindOf(*j));
}

void FieldReader::Value(std::string_view name, float& v) {
    std::string path;
    const Json* j = Member(name, path);
    if (!j) return;
    if (!j->is_number()) return Fail(path, std::string("expected a number, got ") + KindOf(*j));
    const double d = j->get<double>();
    // Checked before the cast, because converting a double outside float's range is undefined.
    if (!FitsFloat(d)) return Fail(path, kFloatRange);
    v = static_cast<float>(d);
}

void FieldReader::Value(std::string_view name, double& v) {
    std::string path;
    const Json* j = Member(name, path);
    if (!j) return;
    if (!j->is_number()) return Fail(path, std::string("expected a number, got ") + KindOf(*j));
    const double d = j->get<double>();
    // JSON text has no way to write infinity or NaN, but a tree built in memory can hold them.
    if (!std::isfinite(d)) return Fail(path, "expected a finite number");
    v = d;
}

void FieldReader::Value(std::string_view name, std::string& v) {
    std::string path;
    const Json* j = Member(name, path);
    if (!j) return;
    if (!j->is_string()) return Fail(path, std::string("expected a string, got ") + KindOf(*j));
    v = j->get<std::string>();
}

// out needs room for maxCount floats. On failure part of it may have been written and count is not
// set, so the callers read into a local array and copy it after success.
bool FieldReader::Floats(const Json& j, const std::string& path, float* out, size_t minCount, size_t maxCount,
                         size_t& count) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) {
        Fail(path, "expected an array of " + std::to_string(minCount) +
                       (maxCount != minCount ? " to " + std::to_string(maxCount) : std::string()) + " numbers, got " +
                       (j.is_array() ? std::to_string(j.size()) + " elements" : std::string(KindOf(j))));
        return false;
    }
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) {
            // The index is added to the path, so the error points at the element:
            // "/fields/offset/1" for the second number of offset.
            Fail(path + "/" + std::to_string(i), std::string("expected a number, got ") + KindOf(j[i]));
            return false;
        }
        const double d = j[i].get<double>();
        if (!FitsFloat(d)) {
            Fail(path + "/" + std::to_string(i), kFloatRange);
            return false;
        }
        out[i] = static_cast<float>(d);
    }
    count = j.size();
    return true;
}

void FieldReader::Value(std::string_view name, Vec2& v) {
    std::string path;
    const Json* j = Member(name, path);
    size_t n;
    float f[2];
    // v is assigned when both numbers were good, so it never holds one new and one old component.
    if (j && Floats(*j, path, f, 2, 2, n)) v = {f[0], f[1]};
}

void FieldReader::Value(std::string_view name, Vec3& v) {
    std::string path;
    const Json* j = Member(name, path);
    size_t n;
    float f[3];
    if (j && Floats(*j, path, f, 3, 3, n)) v = {f[0], f[1], f[2]};
}

void FieldReader::Value(std::string_view name, Vec4& v) {
    std::string path;
    const Json* j = Member(name, path);
    size_t n;
    float f[4];
    if (j && Floats(*j, path, f, 4, 4, n)) v = {f[0], f[1], f[2], f[3]};
}

void FieldReader::Value(std::string_view name, Quat& v) {
    std::string path;
    const Json* j = Member(name, path);
    size_t n;
    float f[4];
    if (!j || !Floats(*j, path, f, 3, 4, n)) return;
    // Three numbers are Euler angles in degrees; four a quaternion x, y, z, w.
    if (n == 4 && !(std::abs(f[0]) + std::abs(f[1]) + std::abs(f[2]) + std::abs(f[3]) > 1e-6f))
        return Fail(path, "a rotation quaternion cannot be all zeros");
    // Quat's constructor takes w first, hence f[3] in front. Normalising lets a file give any
    // length: [0, 0, 0, 2] becomes w = 1 with the rest 0.
    v = n == 3 ? QuatFromEuler({f[0], f[1], f[2]}) : glm::normalize(Quat(f[3], f[0], f[1], f[2]));
}

// Accepts a hex string or an array of three or four numbers; without the fourth, alpha is 1, so
// [1, 0, 0] is opaque red.
void FieldReader::Value(std::string_view name, Color& v) {
    std::string path;
    const Json* j = Member(name, path);
    if (!j) return;
    if (j->is_string()) {
        if (!Color::FromHex(j->get<std::string>(), v)) Fail(path, "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        return;
    }
    size_t n;
    float f[4] = {1, 1, 1, 1};
    if (Floats(*j, path, f, 3, 4, n)) v = Color(f[0], f[1], f[2], n == 4 ? f[3] : 1.0f);
}

void FieldReader::Reference(std::string_view name, RefField& ref) {
    std::string path;
    const Json* j = Member(name, path);
    // Without a resolver the reference is left as it is, but Member has noted its name, so it does
    // not count as unknown.
    if (!j || !resolveRef_) return;
    if (j->is_null()) {
        // An explicit null clears the reference, while an absent member keeps it.
        ref.Set(nullptr);
        return;
    }
    auto target = resolveRef_(*j);
    if (!target) return Fail(path, target.ErrorMessage());
    if (!ref.Set(target.Value()))
        Fail(path, "the referenced object '" + target.Value()->DebugName() + "' is not of the field's type");
}

void FieldReader::AssetReference(std::string_view name, AssetField& ref) {
    std::string path;
    const Json* j = Member(name, path);
    if (!j) return;
    if (j->is_null()) {
        ref.Name().clear();
        ref.Bind(nullptr);
        return;
    }
    if (!j->is_string()) return Fail(path, std::string("expected an asset name, got ") + KindOf(*j));
    // Set before the binder runs, which learns from the field itself which asset is wanted.
    // Without a binder the name alone is stored, and an empty name is not bound.
    ref.Name() = j->get<std::string>();
    if (bindAsset_ && !ref.Name().empty()) {
        Status s = bindAsset_(ref);
        if (!s) Fail(path, s.ErrorMessage());
    }
}

void FieldReader::Struct(std::string_view name, StructField& s) {
    std::string path;
    const Json* j = Member(name, path);
    if (!j) return;
    if (!j->is_object()) return Fail(path, std::string("expected an object, got ") + KindOf(*j));
    // The struct gets a frame of its own, so its field names are looked up and checked against its
    // own node and not the parent's.
    stack_.push_back({j, path, {}});
    s.Fields(*this);
    CheckUnknown(stack_.back());
    stack_.pop_back();
}

void FieldReader::Array(std::string_view name, ArrayField& a) {
    std::string path;
    const Json* j = Member(name, path);
    if (!j) return;
    if (!j->is_array()) return Fail(path, std::string("expected an array, got ") + KindOf(*j));
    // Checked before Resize, so an oversized list in a file does not make the program allocate for
    // it.
    if (j->size() > content_limits::kMaxListElements)
        return Fail(path, "a list holds at most " + std::to_string(content_limits::kMaxListElements) +
                              " elements, got " + std::to_string(j->size()));
    // A list may refuse the size, as one of fixed length would; the message then gives the size it
    // has.
    if (!a.Resize(j->size()))
        return Fail(path, "expected " + std::to_string(a.Size()) + " elements, got " + std::to_string(j->size()));
    // Stops at the first error, since Member would find nothing for the elements that follow.
    for (size_t i = 0; i < j->size() && error_.empty(); ++i) {
        // The frame's node is the element itself, reached with an empty name. Its path ends in the
        // index, as in "/fields/points/2".
        stack_.push_back({&(*j)[i], path + "/" + std::to_string(i), {}});
        a.Element(i, *this);
        stack_.pop_back();
    }
}

// ---- writer ----

FieldWriter::FieldWriter(Json& root) {
    // An object passed in keeps its members, and written fields are added or replaced; anything
    // else is discarded. The writer keeps a pointer to root, so root must outlive it.
    if (!root.is_object()) root = Json::object();
    stack_.push_back(&root);
}

void FieldWriter::Put(std::string_view name, Json value) {
    Json& top = *stack_.back();
    // An empty name replaces the whole node, which is how Array receives an element that is a
    // plain value. A named value put into a null node turns that node into an object.
    if (name.empty()) top = std::move(value);
    else top[std::string(name)] = std::move(value);
}

void FieldWriter::Reference(std::string_view name, RefField& ref) {
    Object* target = ref.Get();
    // Without an encoder each reference is written as null, since a pointer means nothing in a
    // file.
    Put(name, encodeRef_ ? encodeRef_(target) : Json(nullptr));
}

void FieldWriter::AssetReference(std::string_view name, AssetField& ref) {
    // The name alone is written, not the asset. An empty name becomes null, which FieldReader
    // reads back as no asset.
    Put(name, ref.Name().empty() ? Json(nullptr) : Json(ref.Name()));
}

void FieldWriter::Struct(std::string_view name, StructField& s) {
    // Built apart and moved in when complete: the parent keeps its members in a vector, so a
    // pointer to one of them could go stale as it grows.
    Json node = Json::object();
    stack_.push_back(&node);
    s.Fields(*this);
    stack_.pop_back();
    Put(name, std::move(node));
}

void FieldWriter::Array(std::string_view name, ArrayField& a) {
    Json arr = Json::array();
    for (size_t i = 0; i < a.Size(); ++i) {
        // Starts as null, and the element's own visit decides whether it becomes a plain value, an
        // object or an array.
        Json element;
        stack_.push_back(&element);
        a.Element(i, *this);
        // Popped before the move below, so the stack never holds a pointer to an element that has
        // been moved away.
        stack_.pop_back();
        arr.push_back(std::move(element));
    }
    Put(name, std::move(arr));
}

} // namespace engine::json_io
